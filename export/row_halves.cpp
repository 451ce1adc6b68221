#include "export/row_halves.h"

#include <string>

#include "extract/local_text.h"
#include "extract/member_scraper.h"

namespace kestrova {

std::optional<std::string_view> rowHalf(std::string_view row, RowHalf half) {
  const std::size_t bar = findChar(row, '|');
  if (bar == std::string_view::npos) return std::nullopt;
  if (half == RowHalf::Nickname) return row.substr(0, bar);
  return row.substr(bar + 1, kMaxEmailBytes);
}

std::string_view accountNumber(std::string_view email) {
  static const std::string suffix = "@" + defaultMailDomain();
  if (email.ends_with(suffix)) email.remove_suffix(suffix.size());
  return email;
}

}  // namespace kestrova
