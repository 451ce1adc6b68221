#include "export/row_halves.h"

#include "extract/local_text.h"

namespace kestrova {

std::optional<std::string_view> rowHalf(std::string_view row, RowHalf half) {
  const std::size_t bar = findChar(row, '|');
  if (bar == std::string_view::npos) return std::nullopt;
  if (half == RowHalf::Nickname) return row.substr(0, bar);
  return row.substr(bar + 1, kMaxEmailBytes);
}

// Searched by characters: an e-mail half cut before its domain may end in
// characters whose second byte has the value of '@'.
std::string_view accountNumber(std::string_view email) {
  std::size_t lastAt = std::string_view::npos;
  for (std::size_t from = 0;;) {
    const std::size_t found = findChar(email.substr(from), '@');
    if (found == std::string_view::npos) break;
    lastAt = from + found;
    from = lastAt + 1;  // an '@' is one byte: the next character begins after it
  }
  return email.substr(0, lastAt);
}

}  // namespace kestrova
