#include "capture/web_page_capture.h"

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

namespace kestrova::ui {
namespace {

// The engine turns a script's answer into Qt values on the window's thread,
// all at once: a page text of millions of characters would hold the window
// for as long. The text therefore comes over in pieces. The first script
// answers {loading: true} while the parser is still reading the document (a
// line of it may be cut in the middle), else {html, body, length, piece}, or
// {error} when the document throws; when the text is longer than its first
// piece, the script keeps it in its own world (which page scripts cannot
// reach) for the pieces that follow.
//
// A document counts as HTML when it is one, or when its root element is an
// HTML element (XHTML); an SVG document is not. The engine hands strings
// over as UTF-8, in which a lone surrogate would arrive as three replacement
// characters: it is made one here, so it becomes one '?' as any other
// character the code page cannot hold. For the same reason a piece never
// ends between the two halves of a surrogate pair.
const char kPieceFunction[] = R"js(
function kestrovaPieceOf(text, from, units) {
  let to = Math.min(from + units, text.length);
  const last = text.charCodeAt(to - 1);
  if (to < text.length && last >= 0xD800 && last <= 0xDBFF) to += to - 1 > from ? -1 : 1;
  return text.slice(from, to);
}
)js";

const char kFirstPieceScript[] = R"js(
(function (units) {
  try {
    delete globalThis.kestrovaPageText;
    if (document.readyState === 'loading') return { loading: true };
    const isHtml = document instanceof HTMLDocument ||
                   document.documentElement instanceof HTMLElement;
    if (!isHtml) return { html: false, body: false, length: 0, piece: '' };
    const body = document.body;
    const text = body === null ? '' : body.innerText.replace(/\p{Cs}/gu, '\uFFFD');
    const piece = kestrovaPieceOf(text, 0, units);
    if (piece.length < text.length) globalThis.kestrovaPageText = text;
    return { html: true, body: body !== null, length: text.length, piece: piece };
  } catch (e) {
    return { error: String(e) };
  }
})(%1)
)js";

// The piece from `from` on, or false when the document that held the text
// has gone (a new document has a script world of its own). The text is let
// go with its last piece.
const char kNextPieceScript[] = R"js(
(function (from, units) {
  const text = globalThis.kestrovaPageText;
  if (typeof text !== 'string') return false;
  const piece = kestrovaPieceOf(text, from, units);
  if (from + piece.length >= text.length) delete globalThis.kestrovaPageText;
  return piece;
})(%1, %2)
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

void appendPiece(std::u16string& text, const QString& piece) {
  text.append(reinterpret_cast<const char16_t*>(piece.utf16()), static_cast<std::size_t>(piece.size()));
}

// The outcome of the first answer; for a body text, its first piece, and in
// `length` the whole text's length.
PageCapture fromFirstAnswer(const QVariant& value, std::size_t& length) {
  const QVariantMap answer = value.toMap();
  if (answer.contains(QStringLiteral("error"))) {
    return failed(answer.value(QStringLiteral("error")).toString().toStdString());
  }
  const QVariant html = answer.value(QStringLiteral("html"));
  const QVariant body = answer.value(QStringLiteral("body"));
  const QVariant piece = answer.value(QStringLiteral("piece"));
  bool lengthOk = false;
  const qlonglong units = answer.value(QStringLiteral("length")).toLongLong(&lengthOk);
  if (html.typeId() != QMetaType::Bool || body.typeId() != QMetaType::Bool ||
      piece.typeId() != QMetaType::QString || !lengthOk || units < piece.toString().size()) {
    return failed({});  // no usable answer: our own text is shown
  }
  if (!html.toBool()) return {PageCapture::Outcome::NotHtmlDocument, {}, {}};
  if (!body.toBool()) return {PageCapture::Outcome::NoBody, {}, {}};
  PageCapture capture{PageCapture::Outcome::BodyText, {}, {}};
  length = static_cast<std::size_t>(units);
  capture.bodyText.reserve(length);
  appendPiece(capture.bodyText, piece.toString());
  return capture;
}

std::string secondsText(std::chrono::milliseconds duration) {
  const auto seconds = std::chrono::duration_cast<std::chrono::duration<double>>(duration).count();
  return QString::number(seconds, 'g', 3).toStdString() + " seconds";
}

std::chrono::milliseconds remainingTime(const QDeadlineTimer& deadline) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(deadline.remainingTimeAsDuration());
}

}  // namespace

WebPageCapture::WebPageCapture(QWebEnginePage& page, std::chrono::milliseconds timeout, int pieceUnits)
    : page_(page), timeout_(timeout), pieceUnits_(pieceUnits), navigated_(!page.url().isEmpty()) {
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

  // One time limit for the whole capture, the wait for the parser and every
  // piece included.
  const QDeadlineTimer deadline(timeout_);
  const QString firstPieceScript = QString::fromLatin1(kFirstPieceScript).arg(pieceUnits_);
  for (bool loading = false;;) {
    std::string noAnswer;
    const std::optional<QVariant> answer = askPage(firstPieceScript, deadline, noAnswer);
    // A page still loading may be asked again just before the time runs out.
    if (!answer) return failed(loading && unanswered_ ? kStillLoading : noAnswer);
    if (stillLoading(*answer)) {
      loading = true;
      if (deadline.hasExpired()) return failed(kStillLoading);
      if (!pause(std::min(kLoadingRetry, remainingTime(deadline)))) return failed(kRendererEnded);
      continue;
    }
    std::size_t length = 0;
    PageCapture capture = fromFirstAnswer(*answer, length);
    if (capture.outcome != PageCapture::Outcome::BodyText) return capture;
    switch (takeRemainingPieces(capture.bodyText, length, deadline, noAnswer)) {
      case Pieces::Whole: return capture;
      case Pieces::NoAnswer: return failed(noAnswer);
      case Pieces::UnusableAnswer: return failed({});
      case Pieces::DocumentGone: loading = false; break;  // taken again, from the new document
    }
  }
}

WebPageCapture::Pieces WebPageCapture::takeRemainingPieces(std::u16string& text, std::size_t length,
                                                           const QDeadlineTimer& deadline,
                                                           std::string& noAnswer) {
  while (text.size() < length) {
    const std::optional<QVariant> piece = askPage(
        QString::fromLatin1(kNextPieceScript).arg(text.size()).arg(pieceUnits_), deadline, noAnswer);
    if (!piece) return Pieces::NoAnswer;
    if (piece->typeId() == QMetaType::Bool) return Pieces::DocumentGone;
    const QString units = piece->toString();
    if (piece->typeId() != QMetaType::QString || units.isEmpty() ||
        text.size() + static_cast<std::size_t>(units.size()) > length) {
      return Pieces::UnusableAnswer;
    }
    appendPiece(text, units);
  }
  return Pieces::Whole;
}

std::optional<QVariant> WebPageCapture::askPage(const QString& script, const QDeadlineTimer& deadline,
                                                std::string& noAnswer) {
  auto answer = std::make_shared<ScriptAnswer>();
  QEventLoop loop;
  answer->waiting = &loop;
  page_.runJavaScript(QString::fromLatin1(kPieceFunction) + script, QWebEngineScript::ApplicationWorld,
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
