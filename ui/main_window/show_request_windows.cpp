// Windows: the show-window value that the process was started with, as a
// shortcut's "Run" setting gives it. Only "maximised" and "minimised without
// activation" (what a shortcut set to run minimised gives) change the start.
#include "ui/main_window/show_request.h"

#include <windows.h>

namespace kestrova::ui {

ShowRequest processShowRequest() {
  STARTUPINFOW info{};
  info.cb = sizeof info;
  GetStartupInfoW(&info);
  if ((info.dwFlags & STARTF_USESHOWWINDOW) == 0) return ShowRequest::Normal;
  switch (info.wShowWindow) {
    case SW_SHOWMAXIMIZED:
      return ShowRequest::Maximized;
    case SW_SHOWMINNOACTIVE:
      return ShowRequest::Minimized;
    default:
      return ShowRequest::Normal;
  }
}

}  // namespace kestrova::ui
