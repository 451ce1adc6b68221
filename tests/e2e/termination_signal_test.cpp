// A signal that asks the program to end (a logout's SIGTERM, Ctrl+C's
// SIGINT, a closed terminal's SIGHUP) ends it as closing its window does:
// the process exits normally and leaves nothing in the temporary folder, not
// even the settings folder of its run, and an export under way finishes or
// leaves the earlier file. A signal the program did not catch would kill it
// and leave that folder behind.
//
// The program itself is run for the signals, shown and hidden in the tray;
// for the export, this test runs a copy of its own with the program's window
// that signs in, extracts and signals itself as it exports.
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstring>

#include <unistd.h>

#include "export/export_text.h"
#include "tests/support/dialog_answers.h"
#include "tests/support/file_contents.h"
#include "tests/support/shown_errors.h"
#include "tests/support/window_driver.h"
#include "ui/result_grid/program_member_text.h"
#include "app/application_setup.h"
#include "app/nothing_kept.h"
#include "app/termination_signals.h"

using namespace kestrova::testing;

namespace {

const char kExportRunOption[] = "--export-then-signal";
const QByteArray kEarlierContent = "the earlier file\r\n";

// Every entry of a folder, folders and hidden ones too.
QStringList entriesOf(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                QDir::Name);
}

// The copy of this test run for the export: the program's window composed as
// the program composes it, signed in to the member page and extracted; from
// its event loop the e-mail export over the earlier file argv[2], with the
// signal. The export's complete bytes go to argv[3] beforehand.
int exportThenSignal(int argc, char* argv[]) {
  kestrova::app::catchTerminationSignals();
  kestrova::app::keepNothingBeyondTheRun();
  QApplication application(argc, argv);
  kestrova::app::setUpApplication();
  const QString target = QString::fromLocal8Bit(argv[2]);
  ShownErrors errors;
  MainWindow window(memberPage());
  kestrova::app::closeOnTerminationSignal(window);
  window.show();
  if (!signIn(window)) return 3;
  click(window, kestrova::ui::names::kExtractButton);
  if (window.results().resultCount() == 0) return 4;
  const std::string complete =
      kestrova::exportText(window.results(), kestrova::ExportFormat::Emails, kestrova::ui::programMemberText());
  if (!writeFile(QString::fromLocal8Bit(argv[3]), QByteArray::fromStdString(complete))) return 5;

  // The signal comes with the Yes to replacing the earlier file, the last
  // answer before the export writes.
  DialogAnswers answers({DialogAnswers::saveAs(target),
                         {&QMessageBox::staticMetaObject, [](QDialog& question) {
                            ::kill(::getpid(), SIGTERM);
                            static_cast<QMessageBox&>(question).button(QMessageBox::Yes)->click();
                          }}});
  QTimer::singleShot(0, &window, [&window] {
    control<QAction>(window, kestrova::ui::names::kExportEmailsAction)->trigger();
  });
  const int status = QApplication::exec();
  if (!errors.texts.isEmpty()) qWarning("shown: %s", qPrintable(errors.texts.join(u'|')));
  return status;
}

}  // namespace

class TerminationSignalTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    temporary_ = std::make_unique<QTemporaryDir>();
    runtime_ = std::make_unique<QTemporaryDir>();
    QVERIFY(temporary_->isValid() && runtime_->isValid());
  }

  void programEndsAsItsWindowCloses_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<QString>("showState");
    QTest::newRow("SIGTERM, window shown") << int(SIGTERM) << QString();
    QTest::newRow("SIGINT, window shown") << int(SIGINT) << QString();
    QTest::newRow("SIGHUP, window shown") << int(SIGHUP) << QString();
    QTest::newRow("SIGTERM, hidden in the tray") << int(SIGTERM) << QStringLiteral("minimized");
  }
  void programEndsAsItsWindowCloses() {
    QFETCH(int, signalNumber);
    QFETCH(QString, showState);
    const QString program = qEnvironmentVariable("KESTROVA_PROGRAM");
    QVERIFY(!program.isEmpty());
    QProcess run;
    QProcessEnvironment environment = runEnvironment();
    if (!showState.isEmpty()) environment.insert(QStringLiteral("KESTROVA_SHOW_STATE"), showState);
    run.setProcessEnvironment(environment);
    withDefaultSignals(run);
    run.start(program, {});
    QVERIFY(run.waitForStarted());
    // The run's settings folder is made after the signals are caught.
    QTRY_VERIFY_WITH_TIMEOUT(!entriesOf(temporary_->path()).isEmpty(), 60000);
    ::kill(static_cast<pid_t>(run.processId()), signalNumber);
    QVERIFY2(run.waitForFinished(60000), "the program did not end");
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.exitCode(), 0);
    QCOMPARE(entriesOf(temporary_->path()), QStringList());
  }

  // The export either finishes or leaves the earlier file, and nothing but
  // the target is left beside it.
  void exportUnderWayFinishesOrLeavesTheEarlierFile() {
    QTemporaryDir folders;
    QVERIFY(folders.isValid());
    QVERIFY(QDir(folders.path()).mkdir(QStringLiteral("export")));
    const QString target = folders.filePath(QStringLiteral("export/members.txt"));
    const QString complete = folders.filePath(QStringLiteral("complete.txt"));
    QVERIFY(writeFile(target, kEarlierContent));

    QProcess run;
    run.setProcessEnvironment(runEnvironment());
    withDefaultSignals(run);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(), {QLatin1String(kExportRunOption), target, complete});
    QVERIFY(run.waitForFinished(180000));
    const QByteArray output = run.readAll();
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, output.constData());
    // The engine's report on its start stays out of the terminal.
    QVERIFY2(!output.contains("qt.webenginecontext"), output.constData());
    QCOMPARE(entriesOf(temporary_->path()), QStringList());
    QCOMPARE(entriesOf(folders.filePath(QStringLiteral("export"))), QStringList{QStringLiteral("members.txt")});
    const QByteArray written = readFile(target);
    qInfo("%s", written == kEarlierContent ? "the earlier file stayed" : "the export finished");
    if (written != kEarlierContent) QCOMPARE(written, readFile(complete));
  }

 private:
  // The signals reach the run as they reach a program started from a
  // desktop or a terminal, whatever this test was started with (a
  // background job ignores SIGINT, nohup SIGHUP, and the program keeps a
  // signal ignored that it was started with ignored).
  static void withDefaultSignals(QProcess& run) {
    run.setChildProcessModifier([] {
      struct sigaction byDefault = {};
      byDefault.sa_handler = SIG_DFL;
      for (const int number : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(number, &byDefault, nullptr);
    });
  }

  // The temporary folder is the test's own; so is the runtime folder, which
  // Qt would otherwise make in the temporary folder where none is set.
  QProcessEnvironment runEnvironment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temporary_->path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_->path());
    return environment;
  }

  std::unique_ptr<QTemporaryDir> temporary_;
  std::unique_ptr<QTemporaryDir> runtime_;
};

int main(int argc, char* argv[]) {
  if (argc == 4 && std::strcmp(argv[1], kExportRunOption) == 0) return exportThenSignal(argc, argv);
  QCoreApplication application(argc, argv);
  TerminationSignalTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "termination_signal_test.moc"
