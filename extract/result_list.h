// The result list: member rows ("nickname|e-mail", local text) in the order
// they were found, across extractions, until cleared. Rows live back to back
// in byte arenas; each costs its bytes and a 4-byte offset, and the mail
// domain's "@domain" that ends nearly every row is kept as a flag, not as
// bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "extract/growing_array.h"
#include "extract/member_record.h"

namespace kestrova {

class ResultList {
 public:
  ResultList();

  void appendRow(std::string_view row);
  // Appends a member (member_record.h); gives false and appends nothing when
  // its number makes no member (isMemberNumber).
  bool appendRecord(const MemberRecord& record);
  // Appends every row of `more`, in order, leaving it empty. Its memory is
  // taken over as it is, not copied: appending the rows of one extraction
  // touches no new memory.
  void append(ResultList&& more);
  // Room for `rows` more rows of `bytes` more bytes in all, so that appending
  // them moves nothing. Room that is never written costs address space only.
  void reserveMore(std::size_t rows, std::size_t bytes);
  // Removes every row and gives back their memory.
  void clear();

  bool isEmpty() const { return rowCount_ == 0; }
  std::size_t resultCount() const { return rowCount_; }
  // Row i, 0 <= i < resultCount().
  std::string rowAt(std::size_t i) const;
  // The same into `row`, whose memory is reused: for walks over many rows.
  void copyRow(std::size_t i, std::string& row) const;

 private:
  // The rows of one arena. Rows are grouped in blocks of 65536: a row's end
  // is its block's 8-byte base plus its own offset, which a block never
  // outgrows (a row is a line of at most a few KiB); the offset's top bit
  // says the row ends with the mail domain's suffix, which is not stored.
  struct Run {
    std::size_t firstRow = 0;  // in the whole list
    GrowingArray<char> bytes;
    GrowingArray<std::uint32_t> ends;
    std::vector<std::size_t> blockBases;  // where each block's rows begin in bytes
  };
  static constexpr unsigned kBlockBits = 16;
  static constexpr std::uint32_t kSuffixFlag = 0x8000'0000;

  const Run& runOf(std::size_t i) const;

  std::string suffix_;     // "@" and the build's mail domain
  std::vector<Run> runs_;  // in row order; the last takes new rows
  std::size_t rowCount_ = 0;
};

}  // namespace kestrova
