// The show request the process was started with: whether the main window
// comes up normal, maximised, or minimised.
#pragma once

#include <string_view>

namespace kestrova::ui {

enum class ShowRequest { Normal, Maximized, Minimized };

// On Windows the show-window value of the process's start-up information (a
// shortcut set to "Run: Maximized" or "Run: Minimized"); elsewhere the
// environment variable KESTROVA_SHOW_STATE.
ShowRequest processShowRequest();

// A KESTROVA_SHOW_STATE value: "normal", "maximized" or "minimized"; any
// other value, or none, is a normal start.
ShowRequest showRequestNamed(std::string_view name);

}  // namespace kestrova::ui
