// Captures the rendered text of a QWebEnginePage's body as a chain of
// script answers: the scripts run in the application's own script world
// (page scripts cannot reach or tamper with it), each answer asks the next
// question from the event loop, and nothing waits in a local loop. A long
// text comes over in pieces, so that the window goes on painting between
// them.
#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

#include "capture/page_capture.h"

class QString;
class QVariant;
class QWebEnginePage;

namespace kestrova::ui {

class WebPageCapture : public QObject {
 public:
  static constexpr std::chrono::milliseconds kDefaultTimeout{15000};
  // UTF-16 units a piece of the text holds at most (one more where a piece
  // would otherwise end inside a surrogate pair).
  static constexpr int kDefaultPieceUnits = 128 * 1024;

  using Done = std::function<void(PageCapture)>;

  // The page must outlive this object. `timeout` bounds each whole capture.
  explicit WebPageCapture(QWebEnginePage& page,
                          std::chrono::milliseconds timeout = kDefaultTimeout,
                          int pieceUnits = kDefaultPieceUnits);
  ~WebPageCapture() override;
  WebPageCapture(const WebPageCapture&) = delete;
  WebPageCapture& operator=(const WebPageCapture&) = delete;

  // Starts taking what the page's current top-level document holds and
  // gives it to `done`, once: at once when there is nothing to ask, else
  // from the event loop. Before the page has been sent anywhere the engine
  // still shows an empty document of its own; that counts as no document. A
  // document that the parser is still reading is waited for (within the same
  // time limit), so that no line of it is taken cut in the middle. A capture
  // asked for while one is under way ends the earlier one as interrupted;
  // when this object goes first, `done` is never called.
  void capture(Done done);

  // Whether a capture is under way.
  bool busy() const { return run_ != nullptr; }

  // Whether the last capture's question went unanswered until its time ran
  // out: the page's script is stuck, or its renderer no longer responds.
  bool pageUnanswered() const { return unanswered_; }

 private:
  struct Run;
  using Step = void (WebPageCapture::*)(const QVariant& answer);

  // Runs `script` in the page; its answer goes to `step` unless the capture
  // has ended meanwhile.
  void ask(const QString& script, Step step);
  void askFirstPiece();
  void takeFirstPiece(const QVariant& answer);
  void askNextPiece();
  void takeNextPiece(const QVariant& answer);
  void giveUpWaiting();
  void end(PageCapture outcome);

  QWebEnginePage& page_;
  std::chrono::milliseconds timeout_;
  int pieceUnits_;
  bool navigated_;
  bool rendererEnded_ = false;  // until the next load
  bool unanswered_ = false;
  std::unique_ptr<Run> run_;  // the capture under way
  quint64 question_ = 0;      // answers to an earlier question go nowhere
  QTimer answerWait_;         // the time limit of the question asked now
  QTimer loadingRetry_;       // asks again a document still being parsed
};

}  // namespace kestrova::ui
