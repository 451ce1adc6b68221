// Conversion of one member line ("nickname number [more fields]") into a
// member record.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "extract/line_buffer.h"
#include "extract/member_record.h"

namespace kestrova {

// The longest number a record takes, in characters.
inline constexpr std::size_t kAccountPartLimit = 255;

// Converts one member line, followed by at least kLineOverread readable
// bytes, into its record, whose fields are written into `out`
// (recordRoom(line.size()) bytes) and viewed there; nothing when the line
// makes no member.
//
// The line is trimmed, and one of fewer than six characters makes none.
// Then each space directly before a digit 1 to 9 or directly after a digit
// 0 to 9 separates fields, as does a '|' character, and every other space
// is dropped. The nickname is what comes before the first separator, the
// number what follows it up to the next one, cut to 255 characters; with no
// separator the nickname is empty and the number is the whole line. Only a
// number that isMemberNumber() accepts (it begins with 1 to 9 and holds no
// control character) makes a member. A second byte of a code page 936
// character is never taken for a space, a digit or a '|'.
std::optional<MemberRecord> memberRecordInPlace(std::string_view line, char* out);

}  // namespace kestrova
