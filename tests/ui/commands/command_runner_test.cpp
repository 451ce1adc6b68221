// The command runner: one job at a time, the exclusive controls disabled
// while it runs and given back their states, the end told once as finished
// or failed, a throwing start a failure, and a cancel passed to the job.
#include <QAction>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>
#include <stdexcept>

#include "ui/commands/command_job.h"
#include "ui/commands/command_runner.h"

using kestrova::ui::CommandJob;
using kestrova::ui::CommandRunner;

namespace {

// A job that ends when the test says so, or on cancel when told to.
class ManualJob : public CommandJob {
 public:
  enum class Start { Wait, Finish, Fail, Throw };
  explicit ManualJob(Start start = Start::Wait, bool endsOnCancel = true)
      : start_(start), endsOnCancel_(endsOnCancel) {}

  void end() { finish(); }
  void endWith(const QString& message) { fail(message); }
  void report(const QString& text) { emit progress(text); }
  void cancel() override {
    ++cancels;
    if (endsOnCancel_) finish();
  }
  int cancels = 0;

 protected:
  void start() override {
    switch (start_) {
      case Start::Wait: break;
      case Start::Finish: finish(); break;
      case Start::Fail: fail(QStringLiteral("no page")); break;
      case Start::Throw: throw std::runtime_error("Disk full");
    }
  }

 private:
  Start start_;
  bool endsOnCancel_;
};

}  // namespace

class CommandRunnerTest : public QObject {
  Q_OBJECT

 private slots:
  // While a job runs no other starts and the exclusive controls are off;
  // afterwards each is as it was before (a control that was off stays off).
  void oneJobAtATimeWithItsControlsOff() {
    CommandRunner runner;
    QPushButton button;
    QAction entry(nullptr);
    QAction offEntry(nullptr);
    offEntry.setEnabled(false);
    runner.addExclusiveControl(&button);
    runner.addExclusiveControl(&entry);
    runner.addExclusiveControl(&offEntry);
    QSignalSpy busy(&runner, &CommandRunner::busyChanged);
    QSignalSpy finished(&runner, &CommandRunner::finished);
    QSignalSpy progress(&runner, &CommandRunner::progress);

    auto owned = std::make_unique<ManualJob>();
    QPointer<ManualJob> job = owned.get();
    QVERIFY(runner.run(std::move(owned)));
    QVERIFY(runner.busy());
    QVERIFY(!button.isEnabled());
    QVERIFY(!entry.isEnabled());
    bool secondRan = false;
    QVERIFY(!runner.run([&] { secondRan = true; }));
    QVERIFY(!runner.run(std::make_unique<ManualJob>(ManualJob::Start::Finish)));
    QVERIFY(!secondRan);

    job->report(QStringLiteral("1200 of 3000"));
    QCOMPARE(progress.count(), 1);
    QCOMPARE(progress.first().first().toString(), QStringLiteral("1200 of 3000"));

    job->end();
    job->end();  // a second end is no end
    QVERIFY(!runner.busy());
    QCOMPARE(finished.count(), 1);
    QCOMPARE(busy.count(), 2);
    QVERIFY(button.isEnabled());
    QVERIFY(entry.isEnabled());
    QVERIFY(!offEntry.isEnabled());
    QTRY_VERIFY(job.isNull());  // the runner lets it go
    QVERIFY(runner.run([&] { secondRan = true; }));
    QVERIFY(secondRan);
  }

  void endsAreToldOnce_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<QStringList>("failures");
    QTest::newRow("finishes inside start") << int(ManualJob::Start::Finish) << QStringList{};
    QTest::newRow("fails inside start") << int(ManualJob::Start::Fail) << QStringList{"no page"};
    QTest::newRow("start throws") << int(ManualJob::Start::Throw) << QStringList{"Disk full"};
  }
  void endsAreToldOnce() {
    QFETCH(int, start);
    QFETCH(QStringList, failures);
    CommandRunner runner;
    QPushButton button;
    runner.addExclusiveControl(&button);
    QSignalSpy finished(&runner, &CommandRunner::finished);
    QStringList failed;
    // At the end the runner is idle already: a handler may start the next job.
    bool idleAtTheEnd = false;
    const auto atTheEnd = [&] { idleAtTheEnd = !runner.busy() && button.isEnabled(); };
    connect(&runner, &CommandRunner::finished, this, atTheEnd);
    connect(&runner, &CommandRunner::failed, this, [&](const QString& message) {
      failed << message;
      atTheEnd();
    });
    QVERIFY(runner.run(std::make_unique<ManualJob>(static_cast<ManualJob::Start>(start))));
    QVERIFY(!runner.busy());
    QCOMPARE(failed, failures);
    QCOMPARE(finished.count(), failures.isEmpty() ? 1 : 0);
    QVERIFY(idleAtTheEnd);
  }

  // The window closes: the job is asked to end; one that does not stop at
  // once keeps the runner busy until its own end.
  void cancelGoesToTheJob() {
    CommandRunner runner;
    runner.cancel();  // nothing runs: nothing happens
    auto stopping = std::make_unique<ManualJob>();
    QPointer<ManualJob> job = stopping.get();
    runner.run(std::move(stopping));
    runner.cancel();
    QVERIFY(!runner.busy());

    auto finishing = std::make_unique<ManualJob>(ManualJob::Start::Wait, /*endsOnCancel=*/false);
    job = finishing.get();
    runner.run(std::move(finishing));
    runner.cancel();
    QCOMPARE(job->cancels, 1);
    QVERIFY(runner.busy());
    job->end();
    QVERIFY(!runner.busy());
  }

  // A job still running when the runner goes goes with it, unheard.
  void runnerTakesARunningJobAlong() {
    QPointer<ManualJob> job;
    {
      CommandRunner runner;
      auto owned = std::make_unique<ManualJob>();
      job = owned.get();
      runner.run(std::move(owned));
    }
    QVERIFY(job.isNull());
  }
};

QTEST_MAIN(CommandRunnerTest)
#include "command_runner_test.moc"
