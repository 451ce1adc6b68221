// UTF-8 decoding as Unicode recommends it (and ICU does it): each maximal
// ill-formed subsequence is one ill-formed character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kestrova::utf8 {

inline constexpr char32_t kIllFormed = 0xFFFFFFFF;

struct Sequence {
  char32_t cp;         // kIllFormed for an ill-formed sequence
  std::size_t length;  // bytes taken, at least 1
};

// The code point of a well-formed three-byte sequence at `s` (Chinese text
// is mostly these), or 0 for anything else, which decodeMultiByte then takes.
inline char32_t threeByteCharacter(const std::uint8_t* s, std::size_t available) {
  if (available < 3 || (s[0] & 0xF0) != 0xE0 || (s[1] & 0xC0) != 0x80 || (s[2] & 0xC0) != 0x80) return 0;
  const char32_t cp = (char32_t{s[0] & 0x0Fu} << 12) | (char32_t{s[1] & 0x3Fu} << 6) | (s[2] & 0x3Fu);
  return cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF) ? cp : 0;
}

// The sequence at `s`, whose first byte is above 0x7F, of `available` bytes
// at most. An ill-formed one is its lead byte and the trail bytes that could
// still have continued it.
inline Sequence decodeMultiByte(const std::uint8_t* s, std::size_t available) {
  const std::uint8_t lead = s[0];
  std::size_t trailBytes = 0;
  char32_t cp = 0;
  // The range of the first trail byte: narrower after some leads, which
  // rules out overlong forms, surrogates and code points beyond U+10FFFF.
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    trailBytes = 1;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    trailBytes = 2;
    cp = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trailBytes = 3;
    cp = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {kIllFormed, 1};
  }
  for (std::size_t i = 1; i <= trailBytes; ++i) {
    if (i >= available || s[i] < low || s[i] > high) return {kIllFormed, i};
    cp = (cp << 6) | (s[i] & 0x3F);
    low = 0x80;
    high = 0xBF;
  }
  return {cp, trailBytes + 1};
}

}  // namespace kestrova::utf8
