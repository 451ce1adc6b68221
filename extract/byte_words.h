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

inline constexpr std::uint64_t kHighBits = 0x8080808080808080;

inline std::uint64_t load(const void* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// Index of the lowest marked byte; `marks` is not 0.
inline std::size_t firstMarked(std::uint64_t marks) { return static_cast<std::size_t>(std::countr_zero(marks) / 8); }

}  // namespace kestrova::words
