// The result list: the members found (member_record.h), in the order they
// were found, across extractions, until cleared. Members live back to back
// in byte arenas, each as its number's length, its number and its nickname,
// and a 4-byte offset: nothing of the mail domain is kept (it is added when
// a member is written, export/member_text.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "extract/growing_array.h"
#include "extract/member_record.h"

namespace kestrova {

class ResultList {
 public:
  // Appends a member; gives false and appends nothing when its number makes
  // no member (isMemberNumber). The bytes are copied in.
  bool appendRecord(const MemberRecord& record);
  // Appends every member of `more`, in order, leaving it empty. Its memory
  // is taken over as it is, not copied: appending the members of one
  // extraction touches no new memory.
  void append(ResultList&& more);
  // Room for `members` more members of `bytes` more bytes of nicknames and
  // numbers in all (and one byte each for the number's length), so that
  // appending them moves nothing. Room that is never written costs address
  // space only.
  void reserveMore(std::size_t members, std::size_t bytes);
  // Removes every member and gives back their memory.
  void clear();

  bool isEmpty() const { return rowCount_ == 0; }
  std::size_t resultCount() const { return rowCount_; }
  // Member i, 0 <= i < resultCount(); its views hold until the list changes.
  MemberRecord recordAt(std::size_t i) const;

 private:
  // The members of one arena. Members are grouped in blocks of 65536: a
  // member's end is its block's 8-byte base plus its own offset, which a
  // block never outgrows (a member is a line of at most a few KiB).
  struct Run {
    std::size_t firstRow = 0;  // in the whole list
    GrowingArray<char> bytes;
    GrowingArray<std::uint32_t> ends;
    std::vector<std::size_t> blockBases;  // where each block's members begin in bytes
  };
  static constexpr unsigned kBlockBits = 16;

  const Run& runOf(std::size_t i) const;

  std::vector<Run> runs_;  // in member order; the last takes new members
  std::size_t rowCount_ = 0;
};

}  // namespace kestrova
