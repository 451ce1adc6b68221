#include "extract/result_list.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "extract/member_scraper.h"

namespace kestrova {

ResultList::ResultList() : suffix_("@" + defaultMailDomain()) {}

void ResultList::appendRow(std::string_view row) {
  if (runs_.empty()) runs_.emplace_back();
  Run& run = runs_.back();
  const std::size_t i = run.ends.size();
  if ((i & ((std::size_t{1} << kBlockBits) - 1)) == 0) run.blockBases.push_back(run.bytes.size());
  const bool hasSuffix = row.ends_with(suffix_);
  if (hasSuffix) row.remove_suffix(suffix_.size());
  const std::size_t end = run.bytes.size() + row.size() - run.blockBases.back();
  if (end >= kSuffixFlag) throw std::length_error("a block of rows beyond 2 GiB");
  run.bytes.append(row.data(), row.size());
  run.ends.push_back(static_cast<std::uint32_t>(end) | (hasSuffix ? kSuffixFlag : 0));
  ++rowCount_;
}

bool ResultList::appendRecord(const MemberRecord& record) {
  if (!isMemberNumber(record.number)) return false;
  std::string row;
  row.reserve(record.nickname.size() + 1 + record.number.size() + suffix_.size());
  row.append(record.nickname).append("|").append(record.number).append(suffix_);
  appendRow(row);
  return true;
}

void ResultList::append(ResultList&& more) {
  if (!runs_.empty() && runs_.back().ends.empty()) runs_.pop_back();  // room reserved, never used
  for (Run& run : more.runs_) {
    if (run.ends.empty()) continue;
    // Its room for rows that never came goes back first.
    run.bytes.shrinkToFit();
    run.ends.shrinkToFit();
    run.firstRow = rowCount_;
    rowCount_ += run.ends.size();
    runs_.push_back(std::move(run));
  }
  more.clear();
}

void ResultList::clear() {
  // Release the memory too: a cleared list of a million rows should not hold it.
  std::vector<Run>().swap(runs_);
  rowCount_ = 0;
}

void ResultList::reserveMore(std::size_t rows, std::size_t bytes) {
  if (runs_.empty()) runs_.emplace_back();
  Run& run = runs_.back();
  run.ends.reserve(run.ends.size() + rows);
  run.bytes.reserve(run.bytes.size() + bytes);
}

const ResultList::Run& ResultList::runOf(std::size_t i) const {
  if (runs_.size() == 1) return runs_.front();
  const auto after = std::upper_bound(runs_.begin(), runs_.end(), i,
                                      [](std::size_t row, const Run& run) { return row < run.firstRow; });
  return *(after - 1);
}

std::string ResultList::rowAt(std::size_t i) const {
  std::string row;
  copyRow(i, row);
  return row;
}

void ResultList::copyRow(std::size_t i, std::string& row) const {
  const Run& run = runOf(i);
  i -= run.firstRow;
  const auto endOf = [&run](std::size_t k) {
    return run.blockBases[k >> kBlockBits] + (run.ends[k] & ~kSuffixFlag);
  };
  const std::size_t begin = i == 0 ? 0 : endOf(i - 1);
  row.assign(run.bytes.data() + begin, endOf(i) - begin);
  if ((run.ends[i] & kSuffixFlag) != 0) row.append(suffix_);
}

}  // namespace kestrova
