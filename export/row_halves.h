// The halves of a member row as the exports write them.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace kestrova {

enum class RowHalf { Email, Nickname };

// The e-mail half is cut to its first 255 bytes; the nickname has no limit.
inline constexpr std::size_t kMaxEmailBytes = 255;

// The chosen half of `row`, split at its first '|' character (a 0x7C second
// byte of a double-byte character is no '|'); nothing when the row holds no
// '|' character. The result views the row's bytes.
std::optional<std::string_view> rowHalf(std::string_view row, RowHalf half);

// The account number in an e-mail half: the address up to its last '@'
// character, whatever domain the row was made with (an address without an
// '@' character, such as one cut before its domain, whole).
std::string_view accountNumber(std::string_view email);

}  // namespace kestrova
