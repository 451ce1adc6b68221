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

#include "extract/capture/page_capture.h"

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
  // own; that counts as no document.
  PageCapture capture();

 private:
  // Runs `script` and waits for its answer until `deadline`; without one,
  // `noAnswer` says why (empty when the wait was ended from outside).
  std::optional<QVariant> runScript(const QString& script, const QDeadlineTimer& deadline,
                                    std::string& noAnswer);

  QWebEnginePage& page_;
  std::chrono::milliseconds timeout_;
  int pieceUnits_;
  bool navigated_;
  bool rendererEnded_ = false;  // until the next load
  QMetaObject::Connection loadStartedConnection_;
  QMetaObject::Connection rendererEndedConnection_;
};

}  // namespace kestrova::ui
