#include "extract/result_list.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

namespace kestrova {
namespace {

// A number's length goes in front of it, 7 bits a byte, low bits first, the
// top bit set where another byte follows: one byte for any number shorter
// than 128 bytes.
void appendLength(GrowingArray<char>& bytes, std::size_t length) {
  char prefix[(std::numeric_limits<std::size_t>::digits + 6) / 7];
  std::size_t size = 0;
  do {
    const auto low = static_cast<unsigned char>(length & 0x7F);
    length >>= 7;
    prefix[size++] = static_cast<char>(length != 0 ? low | 0x80 : low);
  } while (length != 0);
  bytes.append(prefix, size);
}

}  // namespace

bool ResultList::appendRecord(const MemberRecord& record) {
  if (!isMemberNumber(record.number)) return false;
  if (runs_.empty()) runs_.emplace_back();
  Run& run = runs_.back();
  const std::size_t i = run.ends.size();
  if ((i & ((std::size_t{1} << kBlockBits) - 1)) == 0) run.blockBases.push_back(run.bytes.size());
  appendLength(run.bytes, record.number.size());
  run.bytes.append(record.number.data(), record.number.size());
  run.bytes.append(record.nickname.data(), record.nickname.size());
  const std::size_t end = run.bytes.size() - run.blockBases.back();
  if (end > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("a block of members beyond 4 GiB");
  run.ends.push_back(static_cast<std::uint32_t>(end));
  ++rowCount_;
  return true;
}

void ResultList::append(ResultList&& more) {
  if (!runs_.empty() && runs_.back().ends.empty()) runs_.pop_back();  // room reserved, never used
  for (Run& run : more.runs_) {
    if (run.ends.empty()) continue;
    // Its room for members that never came goes back first.
    run.bytes.shrinkToFit();
    run.ends.shrinkToFit();
    run.firstRow = rowCount_;
    rowCount_ += run.ends.size();
    runs_.push_back(std::move(run));
  }
  more.clear();
}

void ResultList::clear() {
  // Release the memory too: a cleared list of a million members should not hold it.
  std::vector<Run>().swap(runs_);
  rowCount_ = 0;
}

void ResultList::reserveMore(std::size_t members, std::size_t bytes) {
  if (runs_.empty()) runs_.emplace_back();
  Run& run = runs_.back();
  run.ends.reserve(run.ends.size() + members);
  run.bytes.reserve(run.bytes.size() + bytes + members);
}

const ResultList::Run& ResultList::runOf(std::size_t i) const {
  if (runs_.size() == 1) return runs_.front();
  const auto after = std::upper_bound(runs_.begin(), runs_.end(), i,
                                      [](std::size_t row, const Run& run) { return row < run.firstRow; });
  return *(after - 1);
}

MemberRecord ResultList::recordAt(std::size_t i) const {
  const Run& run = runOf(i);
  i -= run.firstRow;
  const auto endOf = [&run](std::size_t k) { return run.blockBases[k >> kBlockBits] + run.ends[k]; };
  const char* p = run.bytes.data() + (i == 0 ? 0 : endOf(i - 1));
  const char* const end = run.bytes.data() + endOf(i);
  std::size_t numberSize = 0;
  for (unsigned shift = 0;; shift += 7) {
    const auto byte = static_cast<unsigned char>(*p++);
    numberSize |= std::size_t{byte & 0x7Fu} << shift;
    if ((byte & 0x80) == 0) break;
  }
  const std::string_view number(p, numberSize);
  return {std::string_view(p + numberSize, static_cast<std::size_t>(end - p) - numberSize), number};
}

}  // namespace kestrova
