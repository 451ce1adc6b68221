// Which bytes of a block of local text are second bytes of double-byte
// characters, from the marks of its lead bytes, without walking it: a run of
// lead bytes that starts at a character pairs up from its start, so every
// other byte in it is a second byte, and so is the byte after a run of odd
// length. Adding the run's lowest bit to the marks carries through the run
// and lands on the byte after it, which separates runs by the parity of
// their start.
#pragma once

#include <cstdint>

namespace kestrova::pairs {

inline constexpr std::uint64_t kEven = 0x5555555555555555;
inline constexpr std::uint64_t kOdd = ~kEven;

struct Seconds {
  std::uint64_t marks;   // the second bytes
  bool carry;            // the last byte starts a pair that goes on in the next block
};

// `leads` marks the bytes 0x81 to 0xFE of a 64-byte block; `carry` says the
// block begins with the second byte of a pair begun before it.
inline Seconds secondBytes(std::uint64_t leads, bool carry) {
  const std::uint64_t carried = carry ? 1 : 0;
  const std::uint64_t starters = leads & ~carried;  // lead values that begin a character or sit inside a run
  const std::uint64_t runStarts = starters & ~(starters << 1);
  const std::uint64_t evenCarries = starters + (runStarts & kEven);
  const std::uint64_t oddCarries = starters + (runStarts & kOdd);
  const std::uint64_t evenRuns = starters & ~evenCarries;
  const std::uint64_t oddRuns = starters & ~evenRuns;
  const std::uint64_t marks = carried | (evenRuns & kOdd) | (oddRuns & kEven) |
                              (evenCarries & ~starters & kOdd) | (oddCarries & ~starters & kEven);
  return {marks, ((starters & ~marks) >> 63) != 0};
}

}  // namespace kestrova::pairs
