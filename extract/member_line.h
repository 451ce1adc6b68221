// Conversion of one member line ("nickname account [more fields]") into a
// member row "nickname|account@domain".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrova {

// The longest account part a row takes, in characters.
inline constexpr std::size_t kAccountPartLimit = 255;

// Converts one member line. Gives true and the row in `row` when the line
// makes a member; false (and `row` unspecified) when it does not.
// `mailDomain` is local text, without the '@'.
bool memberLineToRow(std::string_view line, std::string_view mailDomain, std::string& row);

}  // namespace kestrova
