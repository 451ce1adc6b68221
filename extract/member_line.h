// Conversion of one member line ("nickname account [more fields]") into a
// member row "nickname|account@domain".
#pragma once

#include <string>
#include <string_view>

namespace kestrova {

// Puts the field separators into a line, with the result of these twenty
// replace-alls in order: " 1".." 9" -> "|1".."|9", then "0 ".."9 " -> "0|".."9|",
// then every remaining space removed.
void insertSeparators(std::string_view line, std::string& out);

// Converts one member line. Gives true and the row in `row` when the line
// makes a member; false (and `row` unspecified) when it does not.
// `mailDomain` is local text, without the '@'.
bool memberLineToRow(std::string_view line, std::string_view mailDomain, std::string& row);

// The longest account part a row takes, in characters.
inline constexpr std::size_t kAccountPartLimit = 255;

}  // namespace kestrova
