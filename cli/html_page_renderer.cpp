// Saved HTML pages: loaded in the browser engine without a window, and the
// body's rendered text taken by the same capture as the main window's.
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "capture/engine_sandbox.h"
#include "capture/page_capture.h"
#include "capture/web_page_capture.h"
#include "cli/html_member_page.h"
#include "cli/html_page_renderer.h"
#include "cli/page_input.h"
#include "cli/program_arguments.h"
#include "cli/saved_page_lockdown.h"

namespace kestrova::cli {
namespace {

using ui::WebPageCapture;

constexpr std::chrono::seconds kLoadTimeout{60};

// The engine's start-up chatter (graphics back-ends, sandbox state) is no
// business of a terminal user; only errors are let through.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

// Offscreen unless the caller chose a platform.
void prepareApplication() {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(quietMessages);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

[[noreturn]] void fail(const std::string& path, const std::string& reason) {
  throw PageReadError("cannot read '" + path + "': " + reason);
}

}  // namespace

RenderedPage renderHtmlPage(const std::string& path) {
  if (engineRefusesToStart({})) {  // the engine is given no arguments of the helper's
    fail(path,
         "the browser engine that renders HTML pages refuses to run as root; run kestrova-extract as a "
         "normal user, or set QTWEBENGINE_DISABLE_SANDBOX=1 to run the engine without its sandbox, at your "
         "own risk");
  }
  // The application outlives the page and its profile, and all of them end
  // here: the engine must not be left to static destruction.
  prepareApplication();
  int argc = 1;
  char name[] = "kestrova-render-page";
  char* argv[] = {name, nullptr};
  QGuiApplication application(argc, argv);
  const QString pagePath = QFileInfo(QString::fromStdU16String(pathTextOfArgument(path))).absoluteFilePath();
  OnlyThePageFile onlyThePage(pagePath);
  QWebEngineProfile profile;  // off the record: nothing of the page stays on disk
  QWebEnginePage page(&profile);
  lockDownSavedPage(profile, page, onlyThePage);
  WebPageCapture capturer(page);

  std::optional<bool> loaded;
  QEventLoop loop;
  QObject::connect(&page, &QWebEnginePage::loadFinished, &loop, [&](bool ok) {
    loaded = ok;
    loop.quit();
  });
  QTimer::singleShot(kLoadTimeout, &loop, &QEventLoop::quit);
  page.load(QUrl::fromLocalFile(pagePath));
  loop.exec();
  if (!loaded) {
    fail(path, "the browser engine did not finish loading the page within " +
                   std::to_string(kLoadTimeout.count()) + " seconds");
  }
  if (!*loaded) fail(path, "the browser engine could not load the page");

  // The capture ends within its own time limit.
  std::optional<PageCapture> given;
  QEventLoop capturing;
  capturer.capture([&](PageCapture outcome) {
    given = std::move(outcome);
    capturing.quit();
  });
  if (!given) capturing.exec();
  PageCapture captured = std::move(*given);
  if (captured.outcome == PageCapture::Outcome::NoBody) return {};
  if (captured.outcome != PageCapture::Outcome::BodyText) {
    // No document after a finished load is the engine's failure.
    if (captured.outcome == PageCapture::Outcome::NoDocument) captured.outcome = PageCapture::Outcome::Failed;
    fail(path, captureErrorText(captured));
  }
  RenderedPage rendered{std::move(captured.bodyText), std::nullopt};
  if (!readLoadedMemberPage(page, rendered.memberPage)) {
    fail(path, "the browser engine did not read the page's member rows in time");
  }
  return rendered;
}

}  // namespace kestrova::cli
