// The result list: member rows ("nickname|e-mail") in the order they were
// found, across extractions, until cleared. Rows live back to back in one
// byte arena, so a million rows cost their bytes plus one offset each.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

using MemberRow = std::string;  // local text: nickname, '|', e-mail address

class ResultList {
 public:
  // An empty list (no row, or an empty first row) takes the row as its first
  // row; otherwise the row is added at the end.
  void appendRow(std::string_view row);
  void clear();
  // Room for `rows` more rows of `bytes` more bytes in all, to spare regrowth.
  void reserveMore(std::size_t rows, std::size_t bytes);

  bool isEmpty() const { return ends_.empty() || ends_.front() == 0; }
  std::size_t resultCount() const { return isEmpty() ? 0 : ends_.size(); }
  // The number of grid rows that show the list: an empty list shows one blank row.
  std::size_t displayRowCount() const { return ends_.empty() ? 1 : ends_.size(); }
  // Row i, 0 <= i < displayRowCount(); the blank row of an empty list is "".
  std::string_view rowAt(std::size_t i) const;
  // The count as the status bar shows it: plain decimal digits, "0" when empty.
  std::string countText() const { return std::to_string(resultCount()); }

 private:
  std::string bytes_;
  std::vector<std::size_t> ends_;  // end offset of each row in bytes_
};

}  // namespace kestrova
