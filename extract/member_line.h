// Conversion of one member line ("nickname account [more fields]") into a
// member row "nickname|account@domain".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kestrova {

// The longest account field a row takes, in characters.
inline constexpr std::size_t kAccountPartLimit = 255;

// A member row and the offset of its '|' character (the first), so that
// the halves can be cut without a search.
struct MemberRow {
  std::string_view text;
  std::size_t bar;
};

// How many readable bytes must follow a line that is converted in place:
// the line is read 64 bytes at a time, and its kept bytes copied 16 at a time.
inline constexpr std::size_t kLineOverread = 80;

// The room memberRowInPlace writes a row into, for a line of `lineSize`
// bytes (the row and the slack of its word copies).
inline std::size_t rowRoom(std::size_t lineSize, std::size_t domainSize) { return lineSize + domainSize + 3 + 16; }

// Converts one member line, followed by at least kLineOverread readable
// bytes, into the row, written into `out` (rowRoom bytes), which the result
// views; nothing when the line makes no member. `mailDomain` is local text,
// without the '@'.
std::optional<MemberRow> memberRowInPlace(std::string_view line, std::string_view mailDomain, char* out);

// The same for any line: gives true and the row in `row` when the line
// makes a member; false (and `row` unspecified) when it does not.
bool memberLineToRow(std::string_view line, std::string_view mailDomain, std::string& row);

}  // namespace kestrova
