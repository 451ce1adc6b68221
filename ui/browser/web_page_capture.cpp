#include "ui/browser/web_page_capture.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QVariant>
#include <QVariantMap>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <algorithm>
#include <memory>
#include <string>

#include "ui/common/off_gui_thread.h"

namespace kestrova::ui {
namespace {

// Answers {loading: true} while the parser is still reading the document (a
// line of it may be cut in the middle), else {html, body, text}, or {error}
// when the document throws. A document
// counts as HTML when it is one, or when its root element is an HTML element
// (XHTML); an SVG document is not. The engine hands strings over as UTF-8, in
// which a lone surrogate would arrive as three replacement characters: it is
// made one here, so it becomes one '?' as any other character the code page
// cannot hold.
const char kCaptureScript[] = R"js(
(function () {
  try {
    if (document.readyState === 'loading') return { loading: true };
    const isHtml = document instanceof HTMLDocument ||
                   document.documentElement instanceof HTMLElement;
    if (!isHtml) return { html: false, body: false, text: '' };
    const body = document.body;
    const text = body === null ? '' : body.innerText.replace(/\p{Cs}/gu, '\uFFFD');
    return { html: true, body: body !== null, text: text };
  } catch (e) {
    return { error: String(e) };
  }
})()
)js";

const char kRendererEnded[] = "The page's renderer process has ended";
const char kStillLoading[] = "The page is still loading; extract again once it has loaded";

// How often a document still being parsed is asked again.
constexpr std::chrono::milliseconds kLoadingRetry{50};

// Shared with the result callback, which may still arrive after a timeout.
struct ScriptAnswer {
  bool arrived = false;
  QVariant value;
  QEventLoop* waiting = nullptr;
};

PageCapture failed(std::string description) {
  return {PageCapture::Outcome::Failed, {}, std::move(description)};
}

bool stillLoading(const QVariant& value) {
  return value.toMap().value(QStringLiteral("loading")).toBool();
}

PageCapture fromAnswer(const QVariant& value) {
  const QVariantMap answer = value.toMap();
  if (answer.contains(QStringLiteral("error"))) {
    return failed(answer.value(QStringLiteral("error")).toString().toStdString());
  }
  const QVariant html = answer.value(QStringLiteral("html"));
  const QVariant body = answer.value(QStringLiteral("body"));
  const QVariant text = answer.value(QStringLiteral("text"));
  if (html.typeId() != QMetaType::Bool || body.typeId() != QMetaType::Bool ||
      text.typeId() != QMetaType::QString) {
    return failed({});  // no usable answer: our own text is shown
  }
  if (!html.toBool()) return {PageCapture::Outcome::NotHtmlDocument, {}, {}};
  if (!body.toBool()) return {PageCapture::Outcome::NoBody, {}, {}};
  return {PageCapture::Outcome::BodyText, text.toString().toStdU16String(), {}};
}

std::string secondsText(std::chrono::milliseconds duration) {
  const auto seconds = std::chrono::duration_cast<std::chrono::duration<double>>(duration).count();
  return QString::number(seconds, 'g', 3).toStdString() + " seconds";
}

std::chrono::milliseconds remainingTime(const QDeadlineTimer& deadline) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(deadline.remainingTimeAsDuration());
}

}  // namespace

WebPageCapture::WebPageCapture(QWebEnginePage& page, std::chrono::milliseconds timeout)
    : page_(page), timeout_(timeout), navigated_(!page.url().isEmpty()) {
  loadStartedConnection_ = QObject::connect(&page, &QWebEnginePage::loadStarted, [this] {
    navigated_ = true;
    rendererEnded_ = false;  // the new load brings a renderer of its own
  });
  rendererEndedConnection_ = QObject::connect(&page, &QWebEnginePage::renderProcessTerminated,
                                              [this] { rendererEnded_ = true; });
}

WebPageCapture::~WebPageCapture() {
  QObject::disconnect(loadStartedConnection_);
  QObject::disconnect(rendererEndedConnection_);
}

PageCapture WebPageCapture::capture() {
  if (!navigated_) return {};
  // A page without its renderer answers no script: say so at once rather
  // than wait out the timeout.
  if (rendererEnded_) return failed(kRendererEnded);

  // One time limit for the whole capture, the wait for the parser included.
  const QDeadlineTimer deadline(timeout_);
  for (bool loading = false;; loading = true) {
    std::string noAnswer;
    const std::optional<QVariant> answer = askPage(deadline, noAnswer);
    // A page still loading may be asked again just before the time runs out.
    if (!answer) return failed(loading && unanswered_ ? kStillLoading : noAnswer);
    if (!stillLoading(*answer)) {
      // A page of a million characters takes a while to copy out of the
      // engine's answer: the window goes on painting meanwhile.
      PageCapture capture;
      runOffGuiThread([&] { capture = fromAnswer(*answer); });
      return capture;
    }
    if (deadline.hasExpired()) return failed(kStillLoading);
    if (!pause(std::min(kLoadingRetry, remainingTime(deadline)))) return failed(kRendererEnded);
  }
}

std::optional<QVariant> WebPageCapture::askPage(const QDeadlineTimer& deadline, std::string& noAnswer) {
  auto answer = std::make_shared<ScriptAnswer>();
  QEventLoop loop;
  answer->waiting = &loop;
  page_.runJavaScript(QString::fromLatin1(kCaptureScript), QWebEngineScript::ApplicationWorld,
                      [answer](const QVariant& value) {
                        answer->value = value;
                        answer->arrived = true;
                        if (answer->waiting != nullptr) answer->waiting->quit();
                      });
  if (!answer->arrived) {
    noAnswer = "The page text capture was interrupted";  // the event loop told to end from outside
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
      noAnswer = "The browser did not give the page text within " + secondsText(timeout_);
      unanswered_ = true;
      loop.quit();
    });
    QObject::connect(&page_, &QWebEnginePage::renderProcessTerminated, &loop, [&] {
      noAnswer = kRendererEnded;
      loop.quit();
    });
    timer.start(remainingTime(deadline));
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  answer->waiting = nullptr;
  if (!answer->arrived) return std::nullopt;
  unanswered_ = false;
  return std::move(answer->value);
}

bool WebPageCapture::pause(std::chrono::milliseconds duration) {
  QEventLoop loop;
  bool rendererEnded = false;
  QTimer::singleShot(duration, &loop, &QEventLoop::quit);
  QObject::connect(&page_, &QWebEnginePage::renderProcessTerminated, &loop, [&] {
    rendererEnded = true;
    loop.quit();
  });
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  return !rendererEnded;
}

}  // namespace kestrova::ui
