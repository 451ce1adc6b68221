// The default error display: the full-stop rule, the message box itself, and
// the guard that brings every handler's exception to it.
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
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

// Makes the callable type known to Qt's meta-type system, through which addColumn() and QFETCH
// keep a handler in a data row.
Q_DECLARE_METATYPE(std::function<void()>)

class ErrorDisplayTest : public QObject {
  Q_OBJECT

 private slots:
  // The rows mark a boundary by character code. '.' is 0x2E: a last character at or below it, such
  // as ')' (0x29), ',' (0x2C) or a line feed, leaves the message as it is, while '/' (0x2F) and
  // the characters tried above it get a full stop. That is why "why?" becomes "why?.".
  void fullStopFollowsTheLastCharacter_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Disk full" << "Disk full.";
    QTest::newRow("digit") << "I/O error 32" << "I/O error 32.";
    QTest::newRow("Chinese character") << QStringLiteral("文件错误") << QStringLiteral("文件错误.");
    // The emoji takes two UTF-16 units in a QString, D83D and DE00, so the last unit is half a
    // character; the stop has to go after the pair.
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
    // There is no last character to look at, and the message must not turn into a lone full stop.
    QTest::newRow("empty") << "" << "";
  }
  void fullStopFollowsTheLastCharacter() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(withFullStop(message), shown);
    // Made before showError() so that its list holds this message. The empty row still expects one
    // entry, an empty text: an empty message counts as shown.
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
    // What std::bad_alloc says of itself differs between standard libraries, so the row asks for a
    // fixed wording.
    QTest::newRow("out of memory") << std::function<void()>([] { throw std::bad_alloc(); })
                                   << QStringList{"Out of memory."};
    // An int has no what() to read, so a fixed text is expected here too.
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
    // The signal carries the new name while handler() takes nothing, so the binding has to drop
    // the argument.
    connectHandler(&sender, &QTimer::objectNameChanged, &thrower, &Thrower::handler);
    ShownErrors errors;
    // The name changes from empty to "x", which emits the signal once; the checks follow at once,
    // so the handler must run before setObjectName() returns.
    sender.setObjectName("x");
    QCOMPARE(thrower.calls, 1);
    QCOMPARE(errors.texts, QStringList{"Disk full."});
  }

  // The box is left open (the call returns at once), and goes when closed.
  void messageBoxHasTitleStopIconAndOk() {
    showError("File access denied");
    QMessageBox* box = openBox();
    QVERIFY(box != nullptr);
    QCOMPARE(box->windowTitle(), QString::fromUtf8(kestrova::build_texts::kApplicationTitle));
    QCOMPARE(box->text(), QStringLiteral("File access denied."));
    QCOMPARE(box->icon(), QMessageBox::Critical);
    QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    // Turns null when the box is destroyed. Deletion may need a turn of the event loop after the
    // click, hence the retrying check below.
    const QPointer<QMessageBox> shown = box;
    box->button(QMessageBox::Ok)->click();
    QTRY_VERIFY(shown.isNull());
  }

  // With an owner, every box belongs to it and blocks it alone, whatever has
  // the focus and also while the owner is hidden (in the tray) or minimised;
  // closing the box never ends the program.
  void boxBelongsToItsOwner_data() {
    QTest::addColumn<QString>("ownerState");
    QTest::newRow("shown, another window active") << "shown";
    QTest::newRow("hidden") << "hidden";
    QTest::newRow("minimised") << "minimised";
  }
  void boxBelongsToItsOwner() {
    QFETCH(QString, ownerState);
    QWidget owner;
    QWidget other;
    owner.show();
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    other.activateWindow();
    if (ownerState == "hidden") owner.hide();
    if (ownerState == "minimised") owner.showMinimized();
    setErrorBoxOwner(&owner);
    showError("Disk full");
    // Reset before the checks: a failing one returns from the test, and later boxes would be given
    // an owner that no longer exists.
    setErrorBoxOwner(nullptr);
    QMessageBox* box = openBox();
    QVERIFY(box != nullptr);
    QCOMPARE(box->parentWidget(), &owner);
    QCOMPARE(box->windowModality(), Qt::WindowModal);
    // Qt ends a program when its last visible window with this attribute closes, which would hit a
    // program whose main window is hidden.
    QVERIFY(!box->testAttribute(Qt::WA_QuitOnClose));
    box->button(QMessageBox::Ok)->click();
  }

 private:
  // The error box shown now, if any.
  static QMessageBox* openBox() {
    QMessageBox* found = nullptr;
    (void)QTest::qWaitFor([&] {
      // Polls until a visible box turns up or the default waiting time of qWaitFor() is over, in
      // which case the caller gets nullptr. Visibility is asked for because a closed box may still
      // be waiting for its deletion.
      for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(window); box != nullptr && box->isVisible()) found = box;
      }
      return found != nullptr;
    });
    return found;
  }
};

QTEST_MAIN(ErrorDisplayTest)
#include "error_display_test.moc"
