// Byte tests eight bytes at a time, for the scans of long texts: a word is
// read in the machine's order, so the scans use them on little-endian
// machines only, where the lowest byte of a word is the first in the text.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kestrova::words {

inline constexpr bool kUsable = std::endian::native == std::endian::little;

inline constexpr std::uint64_t kEveryByte = 0x0101010101010101;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080;

inline std::uint64_t load(const void* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// Marks (the high bit) every byte of `word` equal to `byte`. Exact up to the
// first match; above it a borrow may mark a byte that is none, so only the
// lowest mark is to be read.
inline std::uint64_t marksOf(std::uint64_t word, unsigned char byte) {
  const std::uint64_t diff = word ^ (kEveryByte * byte);
  return (diff - kEveryByte) & ~diff & kHighBits;
}

// Marks every byte of `word` above 0x7F.
inline std::uint64_t marksOfNonAscii(std::uint64_t word) { return word & kHighBits; }

// Index of the lowest marked byte; `marks` is not 0.
inline std::size_t firstMarked(std::uint64_t marks) { return static_cast<std::size_t>(std::countr_zero(marks) / 8); }

}  // namespace kestrova::words
