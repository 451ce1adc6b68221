/*
 * Compares the word exactly, case included, so "Maximized" or an empty view falls to Normal.
 */
#include "ui/main_window/show_request.h"

namespace kestrova::ui {

ShowRequest showRequestNamed(std::string_view name) {
  if (name == "maximized") return ShowRequest::Maximized;
  if (name == "minimized") return ShowRequest::Minimized;
  return ShowRequest::Normal;
}

}  // namespace kestrova::ui
