#include "result_list.h"

#include <algorithm>

namespace kestrova {

void ResultList::appendRow(std::string_view row) {
  // An empty first row gives way; the room reserved for the rows stays.
  if (isEmpty()) {
    bytes_.clear();
    ends_.clear();
  }
  bytes_.append(row);
  ends_.push_back(bytes_.size());
}

void ResultList::clear() {
  // Release the memory too: a cleared list of a million rows should not hold it.
  std::string().swap(bytes_);
  std::vector<std::size_t>().swap(ends_);
}

namespace {

// Grows geometrically, so that many small reservations stay linear in all.
template <class Container>
void reserveAtLeast(Container& container, std::size_t wanted) {
  if (wanted > container.capacity()) container.reserve(std::max(wanted, container.capacity() * 2));
}

}  // namespace

void ResultList::reserveMore(std::size_t rows, std::size_t bytes) {
  reserveAtLeast(ends_, ends_.size() + rows);
  reserveAtLeast(bytes_, bytes_.size() + bytes);
}

std::string_view ResultList::rowAt(std::size_t i) const {
  if (i >= ends_.size()) return {};
  const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
  return std::string_view(bytes_).substr(begin, ends_[i] - begin);
}

}  // namespace kestrova
