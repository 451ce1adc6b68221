#include "export/row_halves.h"

#include "extract/local_text.h"

namespace kestrova {

std::optional<std::string_view> rowHalf(std::string_view row, RowHalf half) {
  const std::size_t bar = findChar(row, '|');
  if (bar == std::string_view::npos) return std::nullopt;
  if (half == RowHalf::Nickname) return row.substr(0, bar);
  return row.substr(bar + 1, kMaxEmailBytes);
}

// The domain is ASCII, so the last '@' byte is the one before it, not the
// second byte of a character.
std::string_view accountNumber(std::string_view email) { return email.substr(0, email.rfind('@')); }

}  // namespace kestrova
