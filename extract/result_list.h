// The result list: member rows ("nickname|e-mail", local text) in the order
// they were found, across extractions, until cleared. Rows live back to back
// in one byte arena; each costs its bytes and a 4-byte offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

class ResultList {
 public:
  void appendRow(std::string_view row);
  // Room for `rows` more rows of `bytes` more bytes in all, so that appending
  // them moves nothing. Room that is never written costs address space only.
  void reserveMore(std::size_t rows, std::size_t bytes);
  // Removes every row and gives back their memory.
  void clear();

  bool isEmpty() const { return ends_.empty(); }
  std::size_t resultCount() const { return ends_.size(); }
  // Row i, 0 <= i < resultCount().
  std::string_view rowAt(std::size_t i) const;

 private:
  // Rows are grouped in blocks of 65536: a row's end is its block's 8-byte
  // base plus its own 4-byte offset, which a block never outgrows (a row is
  // a line of at most a few KiB).
  static constexpr unsigned kBlockBits = 16;
  std::size_t endOf(std::size_t i) const { return blockBases_[i >> kBlockBits] + ends_[i]; }

  std::string bytes_;
  std::vector<std::uint32_t> ends_;         // end of each row, from its block's base
  std::vector<std::size_t> blockBases_;     // where each block's rows begin in bytes_
};

}  // namespace kestrova
