#include "extract/result_list.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

namespace kestrova {

void ResultList::appendRow(std::string_view row) {
  const std::size_t i = ends_.size();
  if ((i & ((std::size_t{1} << kBlockBits) - 1)) == 0) blockBases_.push_back(bytes_.size());
  const std::size_t end = bytes_.size() + row.size() - blockBases_.back();
  if (end > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("a block of rows beyond 4 GiB");
  bytes_.append(row);
  ends_.push_back(static_cast<std::uint32_t>(end));
}

void ResultList::append(ResultList&& more) {
  if (isEmpty()) {
    std::swap(*this, more);
  } else {
    reserveMore(more.resultCount(), more.bytes_.size());
    for (std::size_t i = 0; i < more.resultCount(); ++i) appendRow(more.rowAt(i));
  }
  more.clear();
}

void ResultList::clear() {
  // Release the memory too: a cleared list of a million rows should not hold it.
  std::string().swap(bytes_);
  std::vector<std::uint32_t>().swap(ends_);
  std::vector<std::size_t>().swap(blockBases_);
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
  const std::size_t begin = i == 0 ? 0 : endOf(i - 1);
  return std::string_view(bytes_).substr(begin, endOf(i) - begin);
}

}  // namespace kestrova
