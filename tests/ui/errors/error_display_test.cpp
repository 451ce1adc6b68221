// The default error display: the full-stop rule, the message box itself, and
// the guard that brings every handler's exception to it.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <new>
#include <stdexcept>

#include "kestrova/build_texts.h"
#include "tests/support/shown_errors.h"
#include "ui/errors/error_display.h"
#include "ui/errors/handler_guard.h"

using namespace kestrova::ui;
using kestrova::testing::ShownErrors;

Q_DECLARE_METATYPE(std::function<void()>)

class ErrorDisplayTest : public QObject {
  Q_OBJECT

 private slots:
  void fullStopFollowsTheLastCharacter_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Disk full" << "Disk full.";
    QTest::newRow("digit") << "I/O error 32" << "I/O error 32.";
    QTest::newRow("Chinese character") << QStringLiteral("文件错误") << QStringLiteral("文件错误.");
    QTest::newRow("emoji") << QStringLiteral("bad 😀") << QStringLiteral("bad 😀.");
    QTest::newRow("slash, just after '.'") << "path/" << "path/.";
    QTest::newRow("question mark") << "why?" << "why?.";
    QTest::newRow("full stop") << "Done." << "Done.";
    QTest::newRow("exclamation mark") << "Failed!" << "Failed!";
    QTest::newRow("closing parenthesis") << "error (5)" << "error (5)";
    QTest::newRow("comma") << "a," << "a,";
    QTest::newRow("hyphen") << "a-" << "a-";
    QTest::newRow("trailing space") << "Disk full " << "Disk full ";
    QTest::newRow("line feed") << "Disk full\n" << "Disk full\n";
    QTest::newRow("empty") << "" << "";
  }
  void fullStopFollowsTheLastCharacter() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(withFullStop(message), shown);
    ShownErrors errors;
    showError(message);
    QCOMPARE(errors.texts, QStringList{shown});
  }

  void guardShowsWhatAHandlerThrows_data() {
    QTest::addColumn<std::function<void()>>("handler");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("returns") << std::function<void()>([] {}) << QStringList{};
    QTest::newRow("std::exception, UTF-8 text")
        << std::function<void()>([] { throw std::runtime_error("Interface not supported"); })
        << QStringList{"Interface not supported."};
    QTest::newRow("Chinese text")
        << std::function<void()>([] { throw std::runtime_error("无法读取"); })
        << QStringList{QStringLiteral("无法读取.")};
    QTest::newRow("out of memory") << std::function<void()>([] { throw std::bad_alloc(); })
                                   << QStringList{"Out of memory."};
    QTest::newRow("not a std::exception") << std::function<void()>([] { throw 42; })
                                          << QStringList{"Unknown error."};
  }
  void guardShowsWhatAHandlerThrows() {
    QFETCH(std::function<void()>, handler);
    QFETCH(QStringList, shown);
    ShownErrors errors;
    runGuarded(handler);
    QCOMPARE(errors.texts, shown);
  }

  // A signal bound with connectHandler reaches the handler, whatever it
  // carries, and what the handler throws stops at the display.
  void connectedHandlerThrowsIntoTheDisplay() {
    struct Thrower : QObject {
      int calls = 0;
      void handler() {
        ++calls;
        throw std::runtime_error("Disk full");
      }
    } thrower;
    QTimer sender;
    connectHandler(&sender, &QTimer::objectNameChanged, &thrower, &Thrower::handler);
    ShownErrors errors;
    sender.setObjectName("x");
    QCOMPARE(thrower.calls, 1);
    QCOMPARE(errors.texts, QStringList{"Disk full."});
  }

  void messageBoxHasTitleStopIconAndOk() {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QTimer answer;  // answers the box as soon as it is up
    connect(&answer, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      answer.stop();
      title = box->windowTitle();
      text = box->text();
      icon = box->icon();
      buttons = box->standardButtons();
      box->button(QMessageBox::Ok)->click();
    });
    answer.start(20);
    showError("File access denied");  // returns once the box is closed
    QCOMPARE(title, QString::fromUtf8(kestrova::build_texts::kApplicationTitle));
    QCOMPARE(text, QStringLiteral("File access denied."));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  }
};

QTEST_MAIN(ErrorDisplayTest)
#include "error_display_test.moc"
