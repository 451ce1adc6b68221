// Copies of a few to a few dozen bytes, the size of a member row's fields:
// two moves of a fixed width that overlap in the middle, instead of a call
// to memcpy that works the width out at run time.
#pragma once

#include <cstddef>
#include <cstring>

namespace kestrova {

namespace detail {

// `size` is from Width to 2 * Width.
template <std::size_t Width>
void twoMoves(char* to, const char* from, std::size_t size) {
  char head[Width];
  char tail[Width];
  std::memcpy(head, from, Width);
  std::memcpy(tail, from + size - Width, Width);
  std::memcpy(to, head, Width);
  std::memcpy(to + size - Width, tail, Width);
}

}  // namespace detail

// Copies `size` bytes; `to` and `from` do not overlap.
inline void copyShort(char* to, const char* from, std::size_t size) {
  if (size >= 16) {
    if (size <= 32) return detail::twoMoves<16>(to, from, size);
    std::memcpy(to, from, size);
  } else if (size >= 8) {
    detail::twoMoves<8>(to, from, size);
  } else if (size >= 4) {
    detail::twoMoves<4>(to, from, size);
  } else if (size > 0) {
    to[0] = from[0];
    to[size / 2] = from[size / 2];
    to[size - 1] = from[size - 1];
  }
}

}  // namespace kestrova
