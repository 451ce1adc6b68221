/*
 * Runs one check after another, from the display platform through the workbook writer, the browser
 * plugin and the engine's files to a page rendered by the engine, and reports each as a line. The
 * members scraped from one built-in text are both the workbook's content and the result expected
 * of the page. Globals link the Qt message handler to the report, so partInProgress has to be
 * moved on before a check that may end the process: a fatal message closes the report under that
 * part's name.
 */
#include "app/self_check.h"

#include <QApplication>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/engine_files.h"
#include "cli/messages.h"
#include "export/workbook/member_workbook.h"
#include "extract/member_scraper.h"
#include "extract/result_list.h"
#include "kestrova/build_texts.h"
#include "ui/browser/browser_plugin_loader.h"
#include "ui/browser/browser_start_check.h"
#include "ui/browser/portal_browser.h"
#include "ui/browser/portal_browser_plugin.h"
#include "ui/result_grid/program_member_text.h"

namespace kestrova::app {
namespace {

// A part under both its names. Report keeps pointers to these, so a Part must outlive the report,
// as the constants below do.
struct Part {
  const char* chinese;
  const char* english;
};

constexpr Part kPlatform{"显示平台", "display platform"};
constexpr Part kWorkbookWriter{"工作簿写入插件", "workbook writer plugin"};
constexpr Part kBrowserPlugin{"浏览器插件", "browser plugin"};
constexpr Part kEngineHelper{"浏览器引擎的辅助进程", "browser engine's helper process"};
constexpr Part kEngineResources{"浏览器引擎的资源文件", "browser engine's resources"};
constexpr Part kEngineLocales{"浏览器引擎的语言文件", "browser engine's locales"};
constexpr Part kMemberPage{"网页显示与成员提取", "page rendering and member extraction"};

// The values index the two word lists in Report::add, so a new one needs its word at the same
// position in both: Missing is 1 and gives "MISSING".
enum class Outcome { Works, Missing, Failed, NotChecked, NotInThisBuild };

// The built-in member page's text, as the engine renders it.
constexpr std::u16string_view kMemberPageText =
    u"成员秀 通讯录\n"
    u"张三 10001\n"
    u"Tom Lee 20481632\n"
    u"王五 888888 40123456\n"
    u"到第1页 腾讯";

// The page as HTML, one line a block, in an address of its own: it needs no
// file and no network.
QUrl memberPageAddress() {
  QString html = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Kestrova</title>"
                                "</head><body>");
  for (const QString& line : QString::fromUtf16(kMemberPageText.data(), static_cast<qsizetype>(kMemberPageText.size())).split(u'\n')) {
    html += QStringLiteral("<div>") + line.toHtmlEscaped() + QStringLiteral("</div>");
  }
  html += QStringLiteral("</body></html>");
  // Base64 keeps the Chinese text and characters such as "#" and "%" from being read as parts of
  // the address.
  return QUrl(QStringLiteral("data:text/html;charset=utf-8;base64,") +
              QString::fromLatin1(html.toUtf8().toBase64()));
}

// The expected members and those of the rendered page both come through here, so a difference
// between them stems from the text and not from the way it is read.
ResultList membersOf(std::u16string_view pageText) {
  ResultList members;
  scrapeMembers(pageText, members);
  return members;
}

// Order counts: the same members in another order are not the same rows. Comparing the counts
// first keeps the index valid for both lists.
bool sameRows(const ResultList& left, const ResultList& right) {
  if (left.resultCount() != right.resultCount()) return false;
  for (std::size_t i = 0; i < left.resultCount(); ++i) {
    const MemberRecord a = left.recordAt(i);
    const MemberRecord b = right.recordAt(i);
    if (a.nickname != b.nickname || a.number != b.number) return false;
  }
  return true;
}

std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

// The lines of the report, one per part, and its last line.
class Report {
 public:
  void add(const Part& part, Outcome outcome, const std::string& detail = {}) {
    static constexpr const char* kChinese[] = {"正常", "缺失", "失败", "未检查", "本版本不含"};
    static constexpr const char* kEnglish[] = {"works", "MISSING", "FAILED", "not checked", "not in this build"};
    const auto index = static_cast<std::size_t>(outcome);
    std::string line = std::string(part.chinese) + "：" + kChinese[index] + " / " + part.english + ": " +
                       kEnglish[index];
    if (!detail.empty()) line += " (" + detail + ")";
    write(line);
    // These two outcomes decide the exit status. A page left unchecked for want of the plugin or
    // an engine file needs no entry of its own, as that part is already in the list.
    if (outcome == Outcome::Missing || outcome == Outcome::Failed) broken_.push_back(&part);
  }

  // The last line; gives the exit status.
  int finish() const {
    if (broken_.empty()) {
      write(std::string("自检通过：Kestrova ") + build_texts::kVersion + " 完整可用 / self-check passed: Kestrova " +
            build_texts::kVersion + " is complete");
      return 0;
    }
    std::string chinese;
    std::string english;
    for (const Part* part : broken_) {
      // The separator goes before each name but the first, as in "browser plugin, browser engine's
      // resources".
      chinese += (chinese.empty() ? "" : "、") + std::string(part->chinese);
      english += (english.empty() ? "" : ", ") + std::string(part->english);
    }
    write("自检未通过：" + chinese + " / self-check FAILED: " + english);
    return 1;
  }

 private:
  static void write(const std::string& line) { cli::writeMessage(stdout, line + "\n"); }

  std::vector<const Part*> broken_;
};

// Qt and the browser engine end the process on some missing files (the
// platform plugin, the engine's helper process or resources) through a
// fatal message: the part being checked then fails with the message's words,
// and the self-check ends with its status instead of an abort.
Report* runningReport = nullptr;
// The part that a fatal message is charged to; null means that no check is under way.
const Part* partInProgress = nullptr;
QtMessageHandler qtMessageHandler = nullptr;

void endOnFatalMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg && runningReport != nullptr && partInProgress != nullptr) {
    // Simplified, because a message of several lines would break the rule of one line a part.
    runningReport->add(*partInProgress, Outcome::Failed, utf8(message.simplified()));
    // Qt aborts the process once a handler returns from a fatal message, so it ends here, without
    // running destructors or exit handlers.
    std::_Exit(runningReport->finish());
  }
  // Debug and information messages are dropped to keep the report readable; warnings and worse go
  // on to the earlier handler.
  if (type != QtDebugMsg && type != QtInfoMsg) qtMessageHandler(type, context, message);
}

// Without a display Qt's default platform would end the process; the
// offscreen one needs none. (On Windows there is always a desktop.)
void chooseOffscreenWithoutDisplay() {
#ifndef _WIN32
  // An empty DISPLAY counts as no display, but a QT_QPA_PLATFORM that is set, even to nothing, is
  // left alone.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
#endif
}

void checkWorkbookWriter(Report& report, const ResultList& members) {
  if (!kMemberWorkbooksAvailable) return report.add(kWorkbookWriter, Outcome::NotInThisBuild);
  // Removes itself and the workbook on every way out of this function.
  const QTemporaryDir folder;
  if (!folder.isValid()) {
    return report.add(kWorkbookWriter, Outcome::NotChecked, "no temporary folder: " + utf8(folder.errorString()));
  }
  const QString file = folder.filePath(QStringLiteral("members.xlsx"));
  try {
    writeMemberWorkbook(std::filesystem::path(file.toStdU16String()), members, ui::programMemberText());
  } catch (const std::exception& error) {
    return report.add(kWorkbookWriter, Outcome::Failed, error.what());
  }
  // Declared after the folder, so it is closed before the folder is removed; Windows does not
  // delete a file held open this way.
  QFile written(file);
  // An Excel workbook is a ZIP archive, which starts with these four bytes; an empty or cut-off
  // file fails the comparison too.
  if (!written.open(QIODevice::ReadOnly) || written.read(4) != QByteArrayLiteral("PK\x03\x04")) {
    return report.add(kWorkbookWriter, Outcome::Failed, "the file it wrote is no workbook");
  }
  report.add(kWorkbookWriter, Outcome::Works,
             "wrote a workbook of " + std::to_string(members.resultCount()) + " members to a temporary file");
}

// Gives null when the plugin cannot be loaded, which later leaves the page unchecked. The caller
// does not own the plugin.
ui::PortalBrowserPlugin* checkBrowserPlugin(Report& report) {
  try {
    ui::PortalBrowserPlugin& plugin = ui::portalBrowserPlugin();
    report.add(kBrowserPlugin, Outcome::Works);
    return &plugin;
  } catch (const std::exception& error) {
    report.add(kBrowserPlugin, Outcome::Failed, error.what());
    return nullptr;
  }
}

bool checkEngineFile(Report& report, const Part& part, const EngineFile& file) {
  if (!file.found.isEmpty()) {
    report.add(part, Outcome::Works, utf8(file.found));
    return true;
  }
  report.add(part, Outcome::Missing, "looked for " + utf8(file.searched.join(QStringLiteral(", "))));
  return false;
}

// Renders the page in a browser of the plugin, in a pane that is never
// shown, and takes its text until that gives the page's members or the wait
// is over.
void checkMemberPage(Report& report, ui::PortalBrowserPlugin& plugin, const ResultList& expected) {
  // Declared before the browser made in it, so that it is destroyed after it.
  QWidget pane;
  const std::unique_ptr<ui::PortalBrowser> browser = plugin.createBrowser(pane);
  browser->navigate(memberPageAddress());

  const QDeadlineTimer deadline(kMemberPageWait);
  bool found = false;
  std::string lastSeen = "the page showed no text";
  // The application's own event loop runs the check until the page gives
  // its members or the wait is over.
  QTimer nextCapture;
  // Started again only after a capture has answered, so captures do not overlap; at 100 ms apart,
  // a wait of 10000 ms allows about 100 of them.
  nextCapture.setSingleShot(true);
  nextCapture.setInterval(100);
  const auto takeCapture = [&](const PageCapture& capture) {
    if (capture.outcome == PageCapture::Outcome::BodyText) {
      const ResultList shown = membersOf(capture.bodyText);
      // Each capture replaces the verdict, so a half-loaded page that gives too few members just
      // leads to another try.
      found = sameRows(shown, expected);
      lastSeen = "the page gave " + std::to_string(shown.resultCount()) + " of its " +
                 std::to_string(expected.resultCount()) + " members";
    } else if (capture.outcome == PageCapture::Outcome::Failed) {
      lastSeen = captureErrorText(capture);
    }
    if (found || deadline.hasExpired()) return QCoreApplication::quit();
    nextCapture.start();  // the page may not be there yet
  };
  // A capture still under way when the wait is over goes with the browser.
  const auto captureNow = [&] { browser->capturePageText(takeCapture); };
  QObject::connect(&nextCapture, &QTimer::timeout, captureNow);
  // Ends the loop even if no capture ever answers, which the deadline test above cannot do. With
  // the pane as context, a shot left over after an early success goes with the pane.
  QTimer::singleShot(kMemberPageWait, &pane, &QCoreApplication::quit);
  // Queued instead of called, because quit() does nothing before exec() runs, and a capture that
  // answered at once would be lost.
  QTimer::singleShot(0, &pane, captureNow);
  QCoreApplication::exec();

  if (found) {
    report.add(kMemberPage, Outcome::Works, "the built-in page gave its " +
                                                std::to_string(expected.resultCount()) + " members");
  } else {
    report.add(kMemberPage, Outcome::Failed,
               lastSeen + " within " + std::to_string(kMemberPageWait.count() / 1000) + " s");
  }
}

}  // namespace

// Found at any position. main() asks for help and version first, so "--self-check --version"
// prints the version.
bool selfCheckRequested(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--self-check") return true;
  }
  return false;
}

int runSelfCheck(int argc, char** argv) {
  // Declared before the application, so it is still there while the application is destroyed.
  Report report;
  runningReport = &report;
  partInProgress = &kPlatform;
  // Installed before the application is made, since a platform plugin that cannot load ends the
  // process inside that constructor.
  qtMessageHandler = qInstallMessageHandler(endOnFatalMessage);
  chooseOffscreenWithoutDisplay();
  QApplication application(argc, argv);
  // Reaching this line is the proof: the constructor returned, so a platform was loaded.
  report.add(kPlatform, Outcome::Works, utf8(QGuiApplication::platformName()));

  const ResultList members = membersOf(kMemberPageText);
  partInProgress = &kWorkbookWriter;
  checkWorkbookWriter(report, members);

  partInProgress = &kBrowserPlugin;
  ui::PortalBrowserPlugin* plugin = checkBrowserPlugin(report);
  bool engineFound = checkEngineFile(report, kEngineHelper, engineHelperProcess());
  // The call stands before &&, so the resources get their line even when the helper process is
  // missing.
  engineFound = checkEngineFile(report, kEngineResources, engineResources()) && engineFound;
  // The result is not used for the page check, as the engine can start without its locales; a
  // missing file still makes the self-check fail.
  checkEngineFile(report, kEngineLocales, engineLocales());

  partInProgress = &kMemberPage;
  // Asked first, so a reason why the browser cannot start is reported as a failure even when other
  // parts are missing too.
  if (const std::string problem = ui::browserStartProblem(); !problem.empty()) {
    report.add(kMemberPage, Outcome::Failed, problem);
  } else if (plugin == nullptr || !engineFound) {
    report.add(kMemberPage, Outcome::NotChecked, "the browser plugin and the engine's files are needed");
  } else {
    try {
      checkMemberPage(report, *plugin, members);
    } catch (const std::exception& error) {
      report.add(kMemberPage, Outcome::Failed, error.what());
    }
  }
  partInProgress = nullptr;
  // The handler stays installed while the application is destroyed; with both pointers null it no
  // longer touches the report.
  runningReport = nullptr;
  return report.finish();
}

}  // namespace kestrova::app
