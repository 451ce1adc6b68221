// Code page 936 one character at a time, by the generated tables.
#pragma once

#include <cstddef>
#include <cstdint>

#include "extract/code_page_936/code_page_936_tables.h"

namespace kestrova::code_page_936 {

// Writes the local bytes of code point `cp` (one or two; '?' for what the
// code page cannot hold) at `to` and gives the end.
inline char* put(char32_t cp, char* to) {
  const std::uint16_t entry = cp <= 0xFFFF ? kFromBmp[cp] : '?';
  if (entry > 0xFF) *to++ = static_cast<char>(entry >> 8);
  *to++ = static_cast<char>(entry & 0xFF);
  return to;
}

// The UTF-16 unit of the character at `s`, of `available` bytes at most, and
// its length in bytes.
struct Decoded {
  char16_t unit;
  std::size_t length;
};

inline Decoded decode(const std::uint8_t* s, std::size_t available) {
  if (s[0] >= 0x81 && s[0] <= 0xFE && available > 1) {
    if (const char16_t pair = kFromPair[(s[0] - 0x81) * 256 + s[1]]; pair != 0) return {pair, 2};
  }
  return {kFromByte[s[0]], 1};
}

}  // namespace kestrova::code_page_936
