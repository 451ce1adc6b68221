// Systems without start-up show information: the request comes from the
// environment, e.g. KESTROVA_SHOW_STATE=maximized kestrova.
#include "ui/main_window/show_request.h"

#include <cstdlib>

namespace kestrova::ui {

ShowRequest processShowRequest() {
  const char* value = std::getenv("KESTROVA_SHOW_STATE");
  return showRequestNamed(value == nullptr ? std::string_view() : std::string_view(value));
}

}  // namespace kestrova::ui
