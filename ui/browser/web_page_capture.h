// Captures the rendered text of a QWebEnginePage's body synchronously: the
// script runs in the application's own script world (page scripts cannot
// reach or tamper with it), and the caller waits in a local event loop that
// handles no user input, so no other command can start meanwhile.
#pragma once

#include <QMetaObject>

#include <chrono>

#include "extract/capture/page_capture.h"

class QWebEnginePage;

namespace kestrova::ui {

class WebPageCapture {
 public:
  static constexpr std::chrono::milliseconds kDefaultTimeout{15000};

  // The page must outlive this object.
  explicit WebPageCapture(QWebEnginePage& page,
                          std::chrono::milliseconds timeout = kDefaultTimeout);
  ~WebPageCapture();
  WebPageCapture(const WebPageCapture&) = delete;
  WebPageCapture& operator=(const WebPageCapture&) = delete;

  // What the page's current top-level document holds now. Before the page
  // has been sent anywhere the engine still shows an empty document of its
  // own; that counts as no document.
  PageCapture capture();

 private:
  QWebEnginePage& page_;
  std::chrono::milliseconds timeout_;
  bool navigated_;
  bool rendererEnded_ = false;  // until the next load
  QMetaObject::Connection loadStartedConnection_;
  QMetaObject::Connection rendererEndedConnection_;
};

}  // namespace kestrova::ui
