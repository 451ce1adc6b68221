// Exports from the main window through its save dialog, as the user makes
// them after an extraction: a name with spaces and Chinese characters,
// symbolic links, a file another export has just written, and two exports
// started back to back.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <memory>
#include <system_error>

#include "export/export_text.h"
#include "extract/local_text.h"
#include "tests/support/built_workbook_writer.h"
#include "tests/support/dialog_answers.h"
#include "tests/support/file_contents.h"
#include "tests/support/shown_errors.h"
#include "tests/support/window_driver.h"
#include "ui/result_grid/program_member_text.h"

#ifdef KESTROVA_READS_WORKBOOKS
#include "tests/support/workbook_check.h"
#endif

using namespace kestrova::testing;
namespace names = kestrova::ui::names;

namespace {

std::filesystem::path fsPath(const QString& path) {
  return std::filesystem::path(path.toStdU16String());
}

// Every entry of the folder, hidden ones too, as "name" or "name -> target".
QStringList entriesOf(const QString& folder) {
  QStringList entries;
  for (const QFileInfo& entry : QDir(folder).entryInfoList(
           QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
    entries << (entry.isSymLink()
                    ? entry.fileName() + QStringLiteral(" -> ") + entry.symLinkTarget()
                    : entry.fileName());
  }
  return entries;
}

}  // namespace

class ExportFilesTest : public QObject {
  Q_OBJECT

 private slots:
  // One window for every case: exports only read the list.
  void initTestCase() {
    QVERIFY(!qEnvironmentVariableIsEmpty("KESTROVA_TEST_DATA"));
    kestrova::testing::useBuiltWorkbookWriter();
    window_ = std::make_unique<MainWindow>(memberPage());
    QVERIFY(showAndWait(*window_));
    QVERIFY(signIn(*window_));
    click(*window_, names::kExtractButton);
    QCOMPARE(countPanel(*window_), "4");
    QCOMPARE(errors_.texts, QStringList());
  }
  void cleanupTestCase() { window_.reset(); }

  void init() {
    errors_.texts.clear();
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
  }
  void cleanup() { folder_.reset(); }

  void nameWithSpacesAndChineseCharacters_data() {
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QString>("name");
    QTest::newRow("e-mail addresses") << QByteArray(names::kExportEmailsAction) << "群 成员 邮箱.txt";
    QTest::newRow("nicknames, no extension typed") << QByteArray(names::kExportNicknamesAction) << "群 成员 昵称";
    QTest::newRow("the whole table") << QByteArray(names::kExportAllAction) << "全部 成员.csv";
  }
  void nameWithSpacesAndChineseCharacters() {
    QFETCH(QByteArray, command);
    QFETCH(QString, name);
    const QString folder = folder_->filePath(QStringLiteral("导出 文件夹"));
    QVERIFY(QDir().mkpath(folder));
    DialogAnswers answers({DialogAnswers::saveAs(folder + u'/' + name)});
    exportWith(command);
    QVERIFY(answers.allGiven());
    QCOMPARE(errors_.texts, QStringList());
    const QString saved = QFileInfo(name).suffix().isEmpty() ? name + QStringLiteral(".txt") : name;
    QCOMPARE(entriesOf(folder), QStringList{saved});
    QCOMPARE(readFile(folder + u'/' + saved), expectedBytes(command));
  }

#ifdef KESTROVA_READS_WORKBOOKS
  // The table as the dialog offers it first: a workbook that an independent
  // reader opens, its text cells equal to the rows.
  void wholeTableAsAWorkbook() {
    const QString path = folder_->filePath(QStringLiteral("全部 成员"));
    DialogAnswers answers({DialogAnswers::saveAs(path)});
    exportWith(names::kExportAllAction);
    QVERIFY(answers.allGiven());
    QCOMPARE(errors_.texts, QStringList());
    QCOMPARE(entriesOf(folder_->path()), QStringList{QStringLiteral("全部 成员.xlsx")});

    std::vector<WorkbookRow> rows;
    const kestrova::ResultList& results = window_->results();
    std::string room;
    for (std::size_t i = 0; i < results.resultCount(); ++i) {
      const auto cells = kestrova::ui::programMemberText().cells(results.recordAt(i), room);
      rows.push_back({kestrova::localToUtf8(cells.nickname), std::string(cells.account), std::string(cells.email)});
    }
    QCOMPARE(QString::fromStdString(workbookProblems(fsPath(path + QStringLiteral(".xlsx")), rows)), QString());
  }
#endif

  // The link stays where the user keeps it and the file it points to gets
  // the export: replacing the link itself with a file would silently part
  // the user's file from the place the link points to.
  void exportThroughASymbolicLink_data() {
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("link to a file") << true;
    QTest::newRow("link to a file not there yet") << false;
  }
  void exportThroughASymbolicLink() {
    QFETCH(bool, targetExists);
    const QString archive = folder_->filePath(QStringLiteral("存档"));
    QVERIFY(QDir().mkpath(archive));
    const QString target = archive + QStringLiteral("/成员 名单.txt");
    if (targetExists) QVERIFY(writeFile(target, "earlier export\r\n"));
    const QString link = folder_->filePath(QStringLiteral("最新 名单.txt"));
    std::error_code error;
    std::filesystem::create_symlink(fsPath(QStringLiteral("存档/成员 名单.txt")), fsPath(link),
                                    error);
    if (error) QSKIP("cannot make a symbolic link here");

    std::deque<DialogAnswers::Answer> steps{DialogAnswers::saveAs(link)};
    if (targetExists) steps.push_back(DialogAnswers::confirmReplace());
    DialogAnswers answers(std::move(steps));
    exportWith(names::kExportEmailsAction);
    QVERIFY(answers.allGiven());
    QCOMPARE(errors_.texts, QStringList());
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), QFileInfo(target).absoluteFilePath());
    QCOMPARE(readFile(target), expectedBytes(names::kExportEmailsAction));
    QCOMPARE(entriesOf(folder_->path()),
             QStringList({QStringLiteral("存档"), QStringLiteral("最新 名单.txt -> ") +
                                                      QFileInfo(target).absoluteFilePath()}));
    QCOMPARE(entriesOf(archive), QStringList{QStringLiteral("成员 名单.txt")});
  }

  // The nicknames go to the file the e-mail export has just written: the
  // replace prompt, then nothing of the first export is left in it.
  void exportToAFileAnotherExportJustWrote() {
    const QString path = folder_->filePath(QStringLiteral("members.txt"));
    {
      DialogAnswers answers({DialogAnswers::saveAs(path)});
      exportWith(names::kExportEmailsAction);
      QVERIFY(answers.allGiven());
    }
    QCOMPARE(readFile(path), expectedBytes(names::kExportEmailsAction));
    DialogAnswers answers({DialogAnswers::saveAs(path), DialogAnswers::confirmReplace()});
    exportWith(names::kExportNicknamesAction);
    QVERIFY(answers.allGiven());
    QCOMPARE(answers.seen(), QStringList({"QFileDialog", "QMessageBox"}));
    QCOMPARE(errors_.texts, QStringList());
    QCOMPARE(readFile(path), expectedBytes(names::kExportNicknamesAction));
    QCOMPARE(entriesOf(folder_->path()), QStringList{"members.txt"});
  }

  // Both commands are asked for before the first has shown its dialog: no
  // command starts inside another, so the first runs to its end and the
  // second, asked for while its entry was disabled, does nothing.
  void secondExportAskedForDuringTheFirstDoesNothing() {
    const QString emails = folder_->filePath(QStringLiteral("emails.txt"));
    DialogAnswers answers({DialogAnswers::saveAs(emails)});
    for (const char* action : {names::kExportEmailsAction, names::kExportNicknamesAction}) {
      QVERIFY(QMetaObject::invokeMethod(control<QAction>(*window_, action), &QAction::trigger,
                                        Qt::QueuedConnection));
    }
    QTRY_VERIFY_WITH_TIMEOUT(answers.allGiven() && QFileInfo::exists(emails), 20000);
    QVERIFY(waitForCommandEnd(*window_));
    QTest::qWait(200);  // time for a second dialog that should not come
    QCOMPARE(answers.seen(), QStringList({"QFileDialog"}));
    QCOMPARE(errors_.texts, QStringList());
    QCOMPARE(readFile(emails), expectedBytes(names::kExportEmailsAction));
    QCOMPARE(entriesOf(folder_->path()), QStringList({"emails.txt"}));
  }

 private:
  // Picks the entry of the result list's menu; returns when the export has ended.
  void exportWith(const QByteArray& entry) {
    control<QAction>(*window_, entry.constData())->trigger();
    QVERIFY(waitForCommandEnd(*window_));
  }

  QByteArray expectedBytes(const QByteArray& entry) const {
    using kestrova::ExportFormat;
    const ExportFormat format = entry == names::kExportEmailsAction      ? ExportFormat::Emails
                                : entry == names::kExportNicknamesAction ? ExportFormat::Nicknames
                                                                         : ExportFormat::Csv;
    return QByteArray::fromStdString(
        kestrova::exportText(window_->results(), format, kestrova::ui::programMemberText()));
  }

  ShownErrors errors_;  // what the window's error display showed, instead of boxes
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<QTemporaryDir> folder_;
};

QTEST_MAIN(ExportFilesTest)
#include "export_files_test.moc"
