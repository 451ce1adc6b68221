#include "capture/web_page_capture.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QVariant>
#include <QVariantMap>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <algorithm>
#include <string>
#include <utility>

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
const char kInterrupted[] = "The page text capture was interrupted";
const char kStillLoading[] = "The page is still loading; extract again once it has loaded";

// How often a document still being parsed is asked again.
constexpr std::chrono::milliseconds kLoadingRetry{50};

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

// One capture under way.
struct WebPageCapture::Run {
  Done done;
  QDeadlineTimer deadline;  // one time limit for everything, parser and pieces included
  bool askingFirstPiece = true;
  bool loading = false;     // the parser was still reading when last asked
  std::size_t length = 0;   // of the whole body text
  PageCapture capture;
};

WebPageCapture::WebPageCapture(QWebEnginePage& page, std::chrono::milliseconds timeout, int pieceUnits)
    : page_(page), timeout_(timeout), pieceUnits_(pieceUnits), navigated_(!page.url().isEmpty()) {
  connect(&page, &QWebEnginePage::loadStarted, this, [this] {
    navigated_ = true;
    rendererEnded_ = false;  // the new load brings a renderer of its own
  });
  connect(&page, &QWebEnginePage::renderProcessTerminated, this, [this] {
    rendererEnded_ = true;
    if (run_) end(failed(kRendererEnded));
  });
  answerWait_.setSingleShot(true);
  connect(&answerWait_, &QTimer::timeout, this, &WebPageCapture::giveUpWaiting);
  loadingRetry_.setSingleShot(true);
  connect(&loadingRetry_, &QTimer::timeout, this, &WebPageCapture::askFirstPiece);
}

WebPageCapture::~WebPageCapture() = default;

void WebPageCapture::capture(Done done) {
  if (run_) end(failed(kInterrupted));
  if (!navigated_) return done({});
  // A page without its renderer answers no script: say so at once rather
  // than wait out the timeout.
  if (rendererEnded_) return done(failed(kRendererEnded));
  run_ = std::make_unique<Run>();
  run_->done = std::move(done);
  run_->deadline = QDeadlineTimer(timeout_);
  askFirstPiece();
}

void WebPageCapture::ask(const QString& script, Step step) {
  const quint64 question = ++question_;
  page_.runJavaScript(QString::fromLatin1(kPieceFunction) + script, QWebEngineScript::ApplicationWorld,
                      [self = QPointer<WebPageCapture>(this), question, step](const QVariant& answer) {
                        if (!self || self->question_ != question || !self->run_) return;
                        self->answerWait_.stop();
                        self->unanswered_ = false;
                        (self.data()->*step)(answer);
                      });
  answerWait_.start(remainingTime(run_->deadline));
}

void WebPageCapture::askFirstPiece() {
  run_->askingFirstPiece = true;
  ask(QString::fromLatin1(kFirstPieceScript).arg(pieceUnits_), &WebPageCapture::takeFirstPiece);
}

void WebPageCapture::takeFirstPiece(const QVariant& answer) {
  if (stillLoading(answer)) {
    run_->loading = true;
    if (run_->deadline.hasExpired()) return end(failed(kStillLoading));
    loadingRetry_.start(std::min(kLoadingRetry, remainingTime(run_->deadline)));
    return;
  }
  run_->capture = fromFirstAnswer(answer, run_->length);
  if (run_->capture.outcome != PageCapture::Outcome::BodyText) return end(std::move(run_->capture));
  run_->askingFirstPiece = false;
  askNextPiece();
}

void WebPageCapture::askNextPiece() {
  const std::size_t taken = run_->capture.bodyText.size();
  if (taken >= run_->length) return end(std::move(run_->capture));
  ask(QString::fromLatin1(kNextPieceScript).arg(taken).arg(pieceUnits_), &WebPageCapture::takeNextPiece);
}

void WebPageCapture::takeNextPiece(const QVariant& answer) {
  if (answer.typeId() == QMetaType::Bool) {
    // The document that held the text has gone: taken again, from the new one.
    run_->loading = false;
    run_->capture = {};
    return askFirstPiece();
  }
  const QString piece = answer.toString();
  std::u16string& text = run_->capture.bodyText;
  if (answer.typeId() != QMetaType::QString || piece.isEmpty() ||
      text.size() + static_cast<std::size_t>(piece.size()) > run_->length) {
    return end(failed({}));  // no usable answer: our own text is shown
  }
  appendPiece(text, piece);
  askNextPiece();
}

// The question went unanswered until the time ran out. A page still loading
// may have been asked again just before.
void WebPageCapture::giveUpWaiting() {
  if (!run_) return;
  unanswered_ = true;
  end(failed(run_->askingFirstPiece && run_->loading
                 ? kStillLoading
                 : "The browser did not give the page text within " + secondsText(timeout_)));
}

void WebPageCapture::end(PageCapture outcome) {
  answerWait_.stop();
  loadingRetry_.stop();
  ++question_;
  const Done done = std::move(run_->done);
  run_.reset();
  done(std::move(outcome));
}

}  // namespace kestrova::ui
