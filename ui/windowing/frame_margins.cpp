#include "ui/windowing/frame_margins.h"

#include <QWidget>
#include <QWindow>

#include <optional>

#include "ui/windowing/x11_frame.h"

namespace kestrova::ui {

QMargins windowFrameMargins(QWidget& window) {
  if (!window.testAttribute(Qt::WA_WState_Created)) return {};  // no native window to ask about yet
  if (const std::optional<QMargins> told = x11FrameMargins(window)) return *told;
  return window.windowHandle()->frameMargins();
}

void afterFrameIsKnown(QWidget& window, std::function<void()> then) {
  window.winId();  // the native window, created hidden if need be
  if (askX11WindowManager(window, then)) return;
  then();
}

}  // namespace kestrova::ui
