/*
 * Drives the export commands through the save dialog and checks the file, the prompts and the
 * errors that each run leaves. Before each test init() sets up a window, a list of 37 records, a
 * command runner and a temporary folder. A test lays out its DialogAnswers first and then calls
 * run(), which starts the command and waits until the runner is idle; the dialog callbacks do
 * their work during that call. They mostly copy out what they see, and the comparisons follow once
 * run() is back. The last test leaves the dialog out and asks exportStartFolder() directly, on a
 * folder tree whose permissions it sets.
 */
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <map>
#include <memory>

#include "export/export_text.h"
#include "export/workbook/member_workbook.h"
#include "extract/result_list.h"
#include "tests/support/built_workbook_writer.h"
#include "tests/support/dialog_answers.h"
#include "tests/support/save_dialog_fields.h"
#include "tests/support/shown_errors.h"
#include "ui/commands/command_job.h"
#include "ui/commands/command_runner.h"
#include "ui/errors/error_display.h"
#include "ui/export_commands/export_commands.h"
#include "ui/export_commands/export_folder.h"
#include "ui/result_grid/program_member_text.h"

#ifdef KESTROVA_READS_WORKBOOKS
#include "tests/support/workbook_check.h"
#endif

using namespace kestrova::testing;
using kestrova::kMemberWorkbooksAvailable;
using kestrova::ui::ExportCommands;
using kestrova::ui::exportStartFolder;

#ifdef Q_OS_LINUX
#include <pwd.h>
#include <unistd.h>
#endif

namespace {

// Keeps the order of the box, which the tests rely on: the first type is the one expected to be
// preselected.
QStringList fileTypesOffered(QFileDialog& dialog) {
  QStringList labels;
  for (int i = 0; i < fileTypeBox(dialog).count(); ++i) labels << fileTypeBox(dialog).itemText(i);
  return labels;
}

// Chooses the file type labelled `label` with the keyboard, as a user does.
void chooseFileType(QFileDialog& dialog, const QString& label) {
  // Key presses make the box emit activated(), which a call of setCurrentIndex() does not. Each
  // press moves one entry, so going from entry 0 to entry 1 takes one Down, and no key is sent
  // when the type is current already.
  QComboBox& box = fileTypeBox(dialog);
  const int wanted = box.findText(label);
  // findText() gives -1 for a label that is not offered, an index no key press can reach, so the
  // label must be one of the dialog's own.
  Q_ASSERT(wanted >= 0);
  while (box.currentIndex() < wanted) QTest::keyClick(&box, Qt::Key_Down);
  while (box.currentIndex() > wanted) QTest::keyClick(&box, Qt::Key_Up);
}

// An answer for the save dialog that does what `act` says with it.
DialogAnswers::Answer withSaveDialog(std::function<void(QFileDialog&)> act) {
  // The static_cast rests on the meta-object beside it, which says that this answer is meant for a
  // QFileDialog. The callable is moved into the lambda because it has to outlive this function.
  return {&QFileDialog::staticMetaObject,
          [act = std::move(act)](QDialog& dialog) { act(static_cast<QFileDialog&>(dialog)); }};
}

// The domain comes from the program itself, so the account 10001 gives "10001@" followed by
// whatever domain the program uses.
std::string mailOf(const char* account) {
  return std::string(account) + "@" + kestrova::ui::programMailDomain();
}

// Even rows have a nickname and odd rows an empty one: row 0 is "Nick0" with 10000, row 1 is ""
// with 10001. With 37 rows the last is "Nick36" with 10036, so both kinds of record occur in an
// export.
kestrova::ResultList sampleList(int rows) {
  kestrova::ResultList list;
  for (int i = 0; i < rows; ++i) {
    list.appendRecord({i % 2 ? "" : "Nick" + std::to_string(i), std::to_string(10000 + i)});
  }
  return list;
}

// Copies the bytes without decoding them, so comparisons with a file's content also cover line
// ends and encoding.
QByteArray bytesOf(const std::string& text) { return QByteArray::fromStdString(text); }

// The file the program writes of `list` in the format.
std::string exportText(const kestrova::ResultList& list, kestrova::ExportFormat format) {
  // The expected content comes from the program's own export function. The tests therefore check
  // which text lands in which file, not whether the text itself is well formed.
  return kestrova::exportText(list, format, kestrova::ui::programMemberText());
}

// findText() compares the whole label with its case, so these must match the dialog's entries to
// the letter.
const QString kWorkbookType = QStringLiteral("Excel 工作簿(*.xlsx)");
const QString kCsvType = QStringLiteral("CSV files(*.csv)");
const QString kTextType = QStringLiteral("Text files(*.txt)");

// Runs `check` as a user without rights of their own, as an installed
// program is used: as root (whom file permissions do not bind) as the user
// "nobody" (in root's group still), the saved user id keeping the way back.
bool asOrdinaryUser(const std::function<void()>& check) {
#ifndef Q_OS_LINUX
  check();
  return true;
#else
  // An ordinary user is bound by the permissions already, so the check runs as it is.
  if (geteuid() != 0) {
    check();
    return true;
  }
  const passwd* nobody = getpwnam("nobody");
  // Both the real and the effective id change, since access() goes by the real one and opening a
  // file by the effective one. A missing "nobody" or a refused change gives false without running
  // the check.
  if (nobody == nullptr || setresuid(nobody->pw_uid, nobody->pw_uid, 0) != 0) return false;
  // Has to return normally, because the step back to root comes right after it.
  check();
  // Allowed to an unprivileged process because 0 is still its saved user id. A failure is
  // reported, as the tests after it would otherwise run under the wrong user.
  return setresuid(0, 0, 0) == 0;
#endif
}

// A file that cannot be opened reads as empty, which fails a comparison with any content that is
// not empty.
QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class ExportCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void dialogIsSetAnewForEveryExport_data();
  void dialogIsSetAnewForEveryExport();
  void choosingAnotherTypeChangesTheSuggestedName();
  void acceptedNameGetsTheExport_data();
  void acceptedNameGetsTheExport();
  void existingFileIsReplacedOnlyAfterThePrompt_data();
  void existingFileIsReplacedOnlyAfterThePrompt();
  void replacePromptReadsAsQtsAndNoKeepsTheDialog();
  void cancelledExportTakesTheReplacePromptAlong();
  void workbookWithoutItsWriterIsAnErrorAndLeavesTheEarlierFile();
  void emptyListOpensNothing();
  void dialogOpensInAFolderTheUserCanWrite_data();
  void dialogOpensInAFolderTheUserCanWrite();

 private:
  // Runs the command named `command` as the window does, through a command
  // runner whose failures go to the error display, to its end.
  void run(const QByteArray& command) {
    using Command = std::unique_ptr<kestrova::ui::CommandJob> (ExportCommands::*)();
    const std::map<QByteArray, Command> commands{{"exportEmails", &ExportCommands::exportEmails},
                                                 {"exportNicknames", &ExportCommands::exportNicknames},
                                                 {"exportAll", &ExportCommands::exportAll}};
    // A failing check here leaves run() but not the test that called it, so the tests also look at
    // the answers given or the dialogs seen.
    QVERIFY(runner_->run((commands_->*commands.at(command))()));
    // The wait turns the event loop, in which the command goes on, for 60 seconds at most. A
    // dialog that nobody closes would use up that time.
    QTRY_VERIFY_WITH_TIMEOUT(!runner_->busy(), 60000);
  }

  // A file `name` in the test's folder that holds `content` already.
  QString earlierFile(const QString& name, const QByteArray& content) {
    const QString path = folder_->filePath(name);
    QFile file(path);
    // A short write counts as a failure. The program is ended by qFatal() because QVERIFY returns
    // without a value and cannot be used in a function that returns a path.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
      qFatal("cannot write %s", qPrintable(path));
    }
    return path;
  }

  std::unique_ptr<QWidget> window_;
  std::unique_ptr<kestrova::ui::CommandRunner> runner_;
  // commands_ is built on this very list: emptyListOpensNothing() clears it afterwards and expects
  // the commands to notice. Refill it in place and keep it alive as long as they are in use.
  kestrova::ResultList results_;
  ExportCommands* commands_ = nullptr;
  std::unique_ptr<ShownErrors> errors_;
  std::unique_ptr<QTemporaryDir> folder_;
};

void ExportCommandsTest::init() {
  window_ = std::make_unique<QWidget>();
  window_->resize(644, 400);
  window_->show();
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  // Filled again for each test, since emptyListOpensNothing() clears it. The count of 37 also
  // shows up in the suggested names, such as "37.txt".
  results_ = sampleList(37);
  errors_ = std::make_unique<ShownErrors>();
  folder_ = std::make_unique<QTemporaryDir>();
  QVERIFY(folder_->isValid());
  commands_ = new ExportCommands(window_.get(), results_);
  runner_ = std::make_unique<kestrova::ui::CommandRunner>();
  connect(runner_.get(), &kestrova::ui::CommandRunner::failed, [](const QString& message) {
    kestrova::ui::showError(message);
  });
  // Repeated before each test because workbookWithoutItsWriterIsAnErrorAndLeavesTheEarlierFile()
  // points the program at a folder without the writer.
  useBuiltWorkbookWriter();
}

void ExportCommandsTest::cleanup() {
  // The runner goes first: it was given the jobs, and its failures are shown through showError(),
  // so the window and the error list must outlast it. The folder goes last and takes its files
  // with it.
  runner_.reset();
  window_.reset();
  errors_.reset();
  folder_.reset();
}

// In the first three rows the earlier command is of the other kind, with other file types. The
// last row runs the same command twice, so a dialog kept for one kind must be set anew as well.
void ExportCommandsTest::dialogIsSetAnewForEveryExport_data() {
  QTest::addColumn<QByteArray>("earlier");
  QTest::addColumn<QByteArray>("command");
  QTest::addColumn<QString>("suggestedName");
  QTest::addColumn<QStringList>("fileTypes");
  QTest::addColumn<QString>("suffix");
  // The workbook comes first where the build writes workbooks.
  const QStringList tableTypes =
      kMemberWorkbooksAvailable ? QStringList{kWorkbookType, kCsvType} : QStringList{kCsvType};
  const QString tableSuffix = kMemberWorkbooksAvailable ? "xlsx" : "csv";
  QTest::newRow("e-mail") << QByteArray("exportAll") << QByteArray("exportEmails")
                          << "37.txt" << QStringList{kTextType} << "txt";
  QTest::newRow("nickname") << QByteArray("exportAll") << QByteArray("exportNicknames")
                            << "37.txt" << QStringList{kTextType} << "txt";
  QTest::newRow("export-all") << QByteArray("exportEmails") << QByteArray("exportAll")
                              << "37." + tableSuffix << tableTypes << tableSuffix;
  QTest::newRow("export-all after export-all") << QByteArray("exportAll") << QByteArray("exportAll")
                                               << "37." + tableSuffix << tableTypes << tableSuffix;
}

// An earlier export of the other kind, cancelled after the user went to
// another folder and typed a name, leaves nothing behind in the next one.
void ExportCommandsTest::dialogIsSetAnewForEveryExport() {
  QFETCH(QByteArray, earlier);
  QFETCH(QByteArray, command);
  QFETCH(QString, suggestedName);
  QFETCH(QStringList, fileTypes);
  QFETCH(QString, suffix);
  const QString programFolder = QCoreApplication::applicationDirPath();
  // The dialog is expected to open in this folder, so a file written there in spite of Cancel
  // would show up as a difference at the end.
  const QStringList filesBefore = QDir(programFolder).entryList(QDir::Files);

  {
    // The inner block ends these answers before the next ones are made. The last type is chosen
    // because the first is preselected; where a dialog offers a single type, this step changes
    // nothing.
    DialogAnswers wander({withSaveDialog([this](QFileDialog& dialog) {
      dialog.setDirectory(folder_->path());
      chooseFileType(dialog, fileTypesOffered(dialog).last());
      fileNameField(dialog).setText(QStringLiteral("typed"));
      dialog.reject();
    })});
    run(earlier);
    // Without this the test could pass although the first dialog never opened and nothing had been
    // changed in it.
    QVERIFY(wander.allGiven());
  }

  // Filled in by the callback and compared after the run. A failing QCOMPARE inside the callback
  // would leave just the callback, with the dialog still open and the command waiting for it.
  QString title, folder, name, type, defaultSuffix;
  QStringList types;
  bool savesAndAsks = false;
  bool resizable = false;
  DialogAnswers look({withSaveDialog([&](QFileDialog& dialog) {
    title = dialog.windowTitle();
    folder = dialog.directory().absolutePath();
    name = fileNameField(dialog).text();
    type = fileTypeBox(dialog).currentText();
    types = fileTypesOffered(dialog);
    defaultSuffix = dialog.defaultSuffix();
    savesAndAsks = dialog.acceptMode() == QFileDialog::AcceptSave &&
                   !dialog.testOption(QFileDialog::DontConfirmOverwrite);
    resizable = dialog.isSizeGripEnabled();
    dialog.reject();
  })});
  run(command);
  QVERIFY(look.allGiven());
  QVERIFY(savesAndAsks);
  QVERIFY(resizable);
  QCOMPARE(title, QStringLiteral("搜索结果保存为"));
  // The program's folder again, not the temporary one the earlier dialog was moved to.
  QCOMPARE(folder, QDir(programFolder).absolutePath());
  QCOMPARE(name, suggestedName);
  QCOMPARE(types, fileTypes);
  QCOMPARE(type, fileTypes.first());
  QCOMPARE(defaultSuffix, suffix);

  // Cancel writes nothing and shows nothing.
  QCOMPARE(QDir(programFolder).entryList(QDir::Files), filesBefore);
  QCOMPARE(errors_->texts, QStringList());
}

// The suggested name follows the type chosen, and so does a name typed
// without an extension.
void ExportCommandsTest::choosingAnotherTypeChangesTheSuggestedName() {
  if (!kMemberWorkbooksAvailable) QSKIP("This build offers one type for the table");
  QStringList names, suffixes;
  DialogAnswers look({withSaveDialog([&](QFileDialog& dialog) {
    // The workbook type is preselected, so CSV comes first: one key press down to it and one back
    // up make both steps real changes.
    for (const QString& type : {kCsvType, kWorkbookType}) {
      chooseFileType(dialog, type);
      names << fileNameField(dialog).text();
      suffixes << dialog.defaultSuffix();
    }
    dialog.reject();
  })});
  run("exportAll");
  QVERIFY(look.allGiven());
  QCOMPARE(names, QStringList({"37.csv", "37.xlsx"}));
  QCOMPARE(suffixes, QStringList({"csv", "xlsx"}));
}

void ExportCommandsTest::acceptedNameGetsTheExport_data() {
  QTest::addColumn<QByteArray>("command");
  QTest::addColumn<QString>("fileType");  // chosen in the dialog; empty: as offered
  QTest::addColumn<QString>("typedName");
  QTest::addColumn<QString>("savedName");
  QTest::addColumn<QByteArray>("content");  // empty: the workbook of the list
  // The data function runs before init(), so results_ cannot be used here. The count must stay the
  // same as in init(), or the expected texts no longer fit the list exported.
  const kestrova::ResultList list = sampleList(37);
  const QByteArray emails = bytesOf(exportText(list, kestrova::ExportFormat::Emails));
  const QByteArray csv = bytesOf(exportText(list, kestrova::ExportFormat::Csv));
  QTest::newRow("e-mail, name without extension")
      << QByteArray("exportEmails") << QString() << "emails" << "emails.txt" << emails;
  QTest::newRow("e-mail, a table's extension is just a name")
      << QByteArray("exportEmails") << QString() << "emails.csv" << "emails.csv" << emails;
  QTest::newRow("nickname") << QByteArray("exportNicknames") << QString() << "names.txt" << "names.txt"
                            << bytesOf(exportText(list, kestrova::ExportFormat::Nicknames));
  QTest::newRow("CSV, name without extension")
      << QByteArray("exportAll") << kCsvType << "all" << "all.csv" << csv;
  // The rows below need a build that writes workbooks. Their empty content marks a workbook, which
  // is checked by its cells and not by its bytes.
  if (!kMemberWorkbooksAvailable) return;
  QTest::newRow("workbook, name without extension")
      << QByteArray("exportAll") << QString() << "all" << "all.xlsx" << QByteArray();
  QTest::newRow("workbook, another extension")
      << QByteArray("exportAll") << kWorkbookType << "all.dat" << "all.dat" << QByteArray();
  // A table's extension typed by the user wins over the type chosen, whatever its case, and the
  // name keeps the case typed. An extension of neither type, as in "all.dat" above, leaves the
  // chosen type in force.
  QTest::newRow("workbook chosen, .csv typed: CSV")
      << QByteArray("exportAll") << kWorkbookType << "all.CSV" << "all.CSV" << csv;
  QTest::newRow("CSV chosen, .xlsx typed: workbook")
      << QByteArray("exportAll") << kCsvType << "all.xlsx" << "all.xlsx" << QByteArray();
}

void ExportCommandsTest::acceptedNameGetsTheExport() {
  QFETCH(QByteArray, command);
  QFETCH(QString, fileType);
  QFETCH(QString, typedName);
  QFETCH(QString, savedName);
  QFETCH(QByteArray, content);

  DialogAnswers save({withSaveDialog([&](QFileDialog& dialog) {
    if (!fileType.isEmpty()) chooseFileType(dialog, fileType);
    // A full path, so the folder the dialog opened in does not matter. The dialog adds its default
    // suffix to a name without one: "all" with the suffix "csv" is saved as "all.csv".
    fileNameField(dialog).setText(folder_->filePath(typedName));
    static_cast<QDialog&>(dialog).accept();  // QFileDialog's own accept(), as its Save button runs it
  })});
  run(command);
  // One dialog and no replace prompt, as the name is new in the folder.
  QCOMPARE(save.seen(), QStringList{"QFileDialog"});
  QCOMPARE(errors_->texts, QStringList());
  // Hidden files are listed too, so that a temporary file left beside the export would be noticed.
  QCOMPARE(QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{savedName});
  const QString saved = folder_->filePath(savedName);
  if (!content.isEmpty()) {
    QCOMPARE(readFile(saved), content);
    return;
  }
  QVERIFY(readFile(saved).startsWith("PK"));  // a zip container, as every workbook is
#ifdef KESTROVA_READS_WORKBOOKS
  std::vector<kestrova::testing::WorkbookRow> rows;
  // Builds the rows expected in the sheet: record 1 gives an empty nickname, "10001" and its mail
  // address. An empty answer from workbookProblems() means that the saved file agrees.
  for (std::size_t i = 0; i < results_.resultCount(); ++i) {
    const std::string account = std::to_string(10000 + i);
    rows.push_back({std::string(results_.recordAt(i).nickname), account, mailOf(account.c_str())});
  }
  QCOMPARE(QString::fromStdString(kestrova::testing::workbookProblems(saved.toStdString(), rows)), QString());
#endif
}

void ExportCommandsTest::existingFileIsReplacedOnlyAfterThePrompt_data() {
  QTest::addColumn<QByteArray>("command");
  QTest::addColumn<bool>("readOnly");
  QTest::addColumn<QStringList>("errors");
  QTest::newRow("writable") << QByteArray("exportEmails") << false << QStringList();
  QTest::newRow("read-only") << QByteArray("exportEmails") << true << QStringList{"File access denied."};
  QTest::newRow("read-only, table") << QByteArray("exportAll") << true << QStringList{"File access denied."};
}

void ExportCommandsTest::existingFileIsReplacedOnlyAfterThePrompt() {
  QFETCH(QByteArray, command);
  QFETCH(bool, readOnly);
  QFETCH(QStringList, errors);
  // Read-only concerns the file alone; its folder stays writable. Under POSIX rules a new file
  // could still be renamed over the old one, and the export has to refuse nevertheless.
  const auto permissions = QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                           QFileDevice::ReadOther |
                           (readOnly ? QFileDevice::Permissions() : QFileDevice::WriteOwner);
  const QString path = earlierFile(QStringLiteral("old.txt"), "earlier content\r\n");
  QVERIFY(QFile::setPermissions(path, permissions));

  DialogAnswers answers({DialogAnswers::saveAs(path), DialogAnswers::confirmReplace()});
  run(command);
  QCOMPARE(answers.seen(), QStringList({"QFileDialog", "QMessageBox"}));
  QCOMPARE(errors_->texts, errors);
  // The writable row exports e-mails, hence the fixed format. A writable row with another command
  // would need its own expected content.
  QCOMPARE(readFile(path),
           readOnly ? QByteArray("earlier content\r\n")
                    : bytesOf(exportText(results_, kestrova::ExportFormat::Emails)));
  QCOMPARE(QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.txt"});
}

// The prompt is Qt's own question, modal to the save dialog's window chain
// alone; "No" leaves the file as it was and the dialog open for another name.
void ExportCommandsTest::replacePromptReadsAsQtsAndNoKeepsTheDialog() {
  const QString path = earlierFile(QStringLiteral("old.txt"), "earlier content\r\n");

  // Copied while the prompt is open, because the click on No closes it. The buttons and the owner
  // are kept just to compare their addresses afterwards.
  struct Look {
    QMessageBox::Icon icon;
    QString title, text;
    QMessageBox::StandardButtons buttons;
    QAbstractButton* defaultButton;
    QAbstractButton* noButton;
    Qt::WindowModality modality;
    QWidget* owner;
  };
  Look look{};
  QWidget* saveDialog = nullptr;
  bool openAfterNo = false;
  DialogAnswers answers({DialogAnswers::saveAs(path),
                         {&QMessageBox::staticMetaObject, [&](QDialog& dialog) {
                            auto& box = static_cast<QMessageBox&>(dialog);
                            look = {box.icon(),          box.windowTitle(),       box.text(),
                                    box.standardButtons(), box.defaultButton(), box.button(QMessageBox::No),
                                    box.windowModality(), box.parentWidget()};
                            saveDialog = box.parentWidget();
                            box.button(QMessageBox::No)->click();
                            // Waits for a turn of the event loop, so that the save dialog has
                            // dealt with the No before it is looked at. The reject() then ends the
                            // command, which would otherwise keep run() waiting. If the dialog
                            // were destroyed first, the timer would not fire and openAfterNo would
                            // stay false.
                            QTimer::singleShot(0, saveDialog, [&] {
                              openAfterNo = saveDialog->isVisible();
                              static_cast<QDialog*>(saveDialog)->reject();
                            });
                          }}});
  run("exportEmails");
  QCOMPARE(answers.seen(), QStringList({"QFileDialog", "QMessageBox"}));
  QVERIFY(openAfterNo);
  QCOMPARE(look.icon, QMessageBox::Warning);
  QCOMPARE(look.title, QStringLiteral("搜索结果保存为"));
  QCOMPARE(look.text, QStringLiteral("old.txt already exists.\nDo you want to replace it?"));
  QCOMPARE(look.buttons, QMessageBox::Yes | QMessageBox::No);
  QCOMPARE(look.defaultButton, look.noButton);
  QCOMPARE(look.modality, Qt::WindowModal);
  QCOMPARE(look.owner, commands_->saveDialog());
  QCOMPARE(readFile(path), QByteArray("earlier content\r\n"));
  QCOMPARE(errors_->texts, QStringList());
}

// A command cancelled while the replace prompt is open (the window is being
// closed) takes the prompt down with the dialog: no Yes can replace the
// file after the command has ended.
void ExportCommandsTest::cancelledExportTakesTheReplacePromptAlong() {
  const QString path = earlierFile(QStringLiteral("old.txt"), "earlier content\r\n");
  QPointer<QDialog> prompt;
  DialogAnswers answers({DialogAnswers::saveAs(path), {&QMessageBox::staticMetaObject, [&](QDialog& dialog) {
                           // Noted before the cancel, which may destroy the prompt; the QPointer
                           // then turns null, and the check below accepts a prompt that is gone as
                           // well as one that is hidden.
                           prompt = &dialog;
                           runner_->cancel();
                         }}});
  run("exportEmails");
  QCOMPARE(answers.seen(), QStringList({"QFileDialog", "QMessageBox"}));
  QVERIFY(!commands_->saveDialog()->isVisible());
  QTRY_VERIFY(!prompt || !prompt->isVisible());
  QCOMPARE(readFile(path), QByteArray("earlier content\r\n"));
  QCOMPARE(errors_->texts, QStringList());
}

// A missing workbook writer plugin (an installation that lost it) is an
// error that says so; the file chosen stays as it was, and nothing else is
// left beside it.
void ExportCommandsTest::workbookWithoutItsWriterIsAnErrorAndLeavesTheEarlierFile() {
  if (!kMemberWorkbooksAvailable) QSKIP("This build writes no workbooks");
  QVERIFY(QDir(folder_->path()).mkdir(QStringLiteral("plugins")));
  // The folder is new and empty, so no writer can be found in it.
  useWorkbookWriterIn(folder_->filePath(QStringLiteral("plugins")).toStdString());
  const QString path = earlierFile(QStringLiteral("old.xlsx"), "earlier content");

  DialogAnswers answers({DialogAnswers::saveAs(path), DialogAnswers::confirmReplace()});
  run("exportAll");
  QCOMPARE(answers.seen(), QStringList({"QFileDialog", "QMessageBox"}));
  // The file name of a plugin differs between platforms, so it is taken from the one that was
  // built.
  const QString plugin = QString::fromStdString(builtWorkbookWriter().filename().string());
  QCOMPARE(errors_->texts, QStringList{"The workbook writer is not installed (" + plugin +
                                       " is missing); reinstall Kestrova."});
  QCOMPARE(readFile(path), QByteArray("earlier content"));
  // Folders are not listed, so "plugins" does not count as something left behind.
  QCOMPARE(QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.xlsx"});
}

void ExportCommandsTest::emptyListOpensNothing() {
  // Cleared after the commands were built, so they have to look at the list when they run.
  results_.clear();
  for (const char* command : {"exportEmails", "exportNicknames", "exportAll"}) {
    DialogAnswers none({});
    run(command);
    QVERIFY2(none.seen().isEmpty(), command);
  }
  QCOMPARE(errors_->texts, QStringList());
}

void ExportCommandsTest::dialogOpensInAFolderTheUserCanWrite_data() {
  QTest::addColumn<bool>("programFolderWritable");
  QTest::addColumn<bool>("hasDocuments");
  QTest::addColumn<QString>("expected");
  QTest::newRow("portable copy in the user's folder") << true << true << "program";
  QTest::newRow("installed in a system folder") << false << true << "home/Documents";
  QTest::newRow("installed, no documents folder") << false << false << "home";
}

void ExportCommandsTest::dialogOpensInAFolderTheUserCanWrite() {
  QFETCH(bool, programFolderWritable);
  QFETCH(bool, hasDocuments);
  QFETCH(QString, expected);
#ifndef Q_OS_UNIX
  QSKIP("Folder permissions as set here are POSIX ones");
#endif
  const QDir root(folder_->path());
  QVERIFY(root.mkpath(QStringLiteral("program")) && root.mkpath(QStringLiteral("home")));
  if (hasDocuments) QVERIFY(root.mkpath(QStringLiteral("home/Documents")));
  // 0755 in octal; everyoneWrites below is 0777. The group's write bit matters because
  // asOrdinaryUser() stays in root's group when it starts as root.
  const auto everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                        QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup;
  // QTemporaryDir makes a folder that its owner alone can enter, so another user could not reach
  // the folders inside it.
  QVERIFY(QFile::setPermissions(root.path(), everyone));
  const auto everyoneWrites = everyone | QFile::WriteGroup | QFile::WriteOther;
  QVERIFY(QFile::setPermissions(root.filePath(QStringLiteral("program")),
                                programFolderWritable ? everyoneWrites : everyone));
  QVERIFY(QFile::setPermissions(root.filePath(QStringLiteral("home")), everyoneWrites));
  // Steers the lookup of the home and documents folders into the test's tree, so that the settings
  // of the machine's user have no say. Both variables stay set afterwards; this is the last test
  // in the class.
  qputenv("HOME", root.filePath(QStringLiteral("home")).toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("home/.config")).toLocal8Bit());

  QString folder;
  // The lookup itself has to run inside the callback, as the question of what can be written
  // depends on the user asking.
  QVERIFY(asOrdinaryUser([&] { folder = exportStartFolder(root.filePath(QStringLiteral("program"))); }));
  QCOMPARE(folder, root.filePath(expected));
}

QTEST_MAIN(ExportCommandsTest)
#include "export_commands_test.moc"
