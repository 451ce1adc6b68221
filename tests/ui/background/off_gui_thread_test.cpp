// Work off the window's thread: it runs on another thread while the caller's
// timers (and so painting) go on, and what it throws reaches the caller.
#include <QTest>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "ui/background/off_gui_thread.h"

using kestrova::ui::runOffGuiThread;

class OffGuiThreadTest : public QObject {
  Q_OBJECT

 private slots:
  void runsElsewhileTheEventLoopTurns() {
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(5);
    QThread* workThread = nullptr;
    runOffGuiThread([&] {
      workThread = QThread::currentThread();
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    });
    QVERIFY(workThread != QThread::currentThread());
    QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
  }

  void throwsWhatTheWorkThrows() {
    try {
      runOffGuiThread([] { throw std::runtime_error("out of room"); });
      QFAIL("nothing thrown");
    } catch (const std::runtime_error& error) {
      QCOMPARE(error.what(), "out of room");
    }
  }
};

QTEST_MAIN(OffGuiThreadTest)
#include "off_gui_thread_test.moc"
