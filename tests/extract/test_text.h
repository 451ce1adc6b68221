// Small helpers shared by the core tests.
#pragma once

#include <string>
#include <string_view>

#include "local_text.h"

namespace kestrova::testing {

// Local text from UTF-8 source text.
inline std::string L(std::string_view utf8) { return toLocal(utf8); }

// Page text (UTF-8 source, '\n' line ends) as the capture leaves it in memo1.
inline std::string crlf(std::string_view utf8) {
  std::string out;
  for (char c : utf8) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return toLocal(out);
}

}  // namespace kestrova::testing
