#include "result_list.h"

namespace kestrova {

void ResultList::appendRow(std::string_view row) {
  if (isEmpty()) clear();
  bytes_.append(row);
  ends_.push_back(bytes_.size());
}

void ResultList::clear() {
  // Release the memory too: a cleared list of a million rows should not hold it.
  std::string().swap(bytes_);
  std::vector<std::size_t>().swap(ends_);
}

std::string_view ResultList::rowAt(std::size_t i) const {
  if (i >= ends_.size()) return {};
  const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
  return std::string_view(bytes_).substr(begin, ends_[i] - begin);
}

}  // namespace kestrova
