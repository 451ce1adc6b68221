// Captures the rendered text of a QWebEnginePage's body synchronously: the
// scripts run in the application's own script world (page scripts cannot
// reach or tamper with it), and the caller waits in a local event loop that
// handles no user input, so no other command can start meanwhile. A long
// text comes over in pieces, so that the window goes on painting between
// them.
#pragma once

#include <QMetaObject>
#include <QVariant>

#include <chrono>
#include <optional>
#include <string>

#include "capture/page_capture.h"

class QDeadlineTimer;
class QString;
class QWebEnginePage;

namespace kestrova::ui {

class WebPageCapture {
 public:
  static constexpr std::chrono::milliseconds kDefaultTimeout{15000};
  // UTF-16 units a piece of the text holds at most (one more where a piece
  // would otherwise end inside a surrogate pair).
  static constexpr int kDefaultPieceUnits = 128 * 1024;

  // The page must outlive this object. `timeout` bounds the whole capture.
  explicit WebPageCapture(QWebEnginePage& page,
                          std::chrono::milliseconds timeout = kDefaultTimeout,
                          int pieceUnits = kDefaultPieceUnits);
  ~WebPageCapture();
  WebPageCapture(const WebPageCapture&) = delete;
  WebPageCapture& operator=(const WebPageCapture&) = delete;

  // What the page's current top-level document holds now. Before the page
  // has been sent anywhere the engine still shows an empty document of its
  // own; that counts as no document. A document that the parser is still
  // reading is waited for (within the same time limit), so that no line of
  // it is taken cut in the middle.
  PageCapture capture();

  // Whether the last capture's question went unanswered until its time ran
  // out: the page's script is stuck, or its renderer no longer responds.
  bool pageUnanswered() const { return unanswered_; }

 private:
  // The answer of `script`, or none with why in `noAnswer`.
  std::optional<QVariant> askPage(const QString& script, const QDeadlineTimer& deadline,
                                  std::string& noAnswer);
  enum class Pieces { Whole, DocumentGone, NoAnswer, UnusableAnswer };
  // Appends the pieces of a body text of `length` units after those `text`
  // holds; for NoAnswer, `noAnswer` says why.
  Pieces takeRemainingPieces(std::u16string& text, std::size_t length, const QDeadlineTimer& deadline,
                             std::string& noAnswer);
  // Waits without user input; false when the renderer ended meanwhile.
  bool pause(std::chrono::milliseconds duration);

  QWebEnginePage& page_;
  std::chrono::milliseconds timeout_;
  int pieceUnits_;
  bool navigated_;
  bool rendererEnded_ = false;  // until the next load
  bool unanswered_ = false;
  QMetaObject::Connection loadStartedConnection_;
  QMetaObject::Connection rendererEndedConnection_;
};

}  // namespace kestrova::ui
