// The bytes of a 64-byte block that the scraping looks at, as bit masks (bit
// i for byte i): line feeds, and for a member line's conversion spaces, '|',
// digits, digits 1-9, lead bytes of code page 936 and control characters.
// SSE2 compares 16 bytes at once; every x86-64 processor has SSE2, so no
// check at run time is needed. Elsewhere a byte loop makes the same masks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "extract/member_record.h"

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define KESTROVA_BYTE_MASKS_SSE2 1
#include <emmintrin.h>
#endif

namespace kestrova::masks {

struct Block {
  std::uint64_t spaces;
  std::uint64_t bars;
  std::uint64_t digits;
  std::uint64_t firstDigits;  // 1 to 9
  std::uint64_t leads;        // 0x81 to 0xFE
  std::uint64_t controls;     // isControlByte (member_record.h): below 0x20, and 0x7F
};

#if KESTROVA_BYTE_MASKS_SSE2

namespace detail {

// Bytes of `bytes` from `low` up to low + span (unsigned).
inline __m128i inRange(__m128i bytes, char low, char span) {
  const __m128i offset = _mm_sub_epi8(bytes, _mm_set1_epi8(low));
  return _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(span)), offset);
}

inline std::uint64_t bits(__m128i marks, int at) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(marks))) << at;
}

// The control characters among `bytes`, marked in the pass that finds a
// member line's separators, so that a number with none needs no second look.
inline __m128i controls(__m128i bytes) {
  return _mm_or_si128(inRange(bytes, 0, 0x1F), _mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x7F)));
}

}  // namespace detail

// Reads the 64 bytes at `p`, or as many 16-byte pieces as cover `wanted`
// bytes; the masks of bytes not read are 0.
inline Block classify(const char* p, std::size_t wanted = 64) {
  Block block{};
  const int end = wanted >= 64 ? 64 : static_cast<int>(wanted);
  for (int at = 0; at < end; at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
    const __m128i digits = detail::inRange(bytes, '0', 9);
    block.spaces |= detail::bits(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')), at);
    block.bars |= detail::bits(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('|')), at);
    block.digits |= detail::bits(digits, at);
    block.firstDigits |= detail::bits(_mm_andnot_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('0')), digits), at);
    block.leads |= detail::bits(detail::inRange(bytes, static_cast<char>(0x81), 0xFE - 0x81), at);
    block.controls |= detail::bits(detail::controls(bytes), at);
  }
  return block;
}

// Marks the LF bytes of the 64 bytes at `p`.
inline std::uint64_t lineFeeds(const char* p) {
  std::uint64_t marks = 0;
  for (int at = 0; at < 64; at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
    marks |= detail::bits(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')), at);
  }
  return marks;
}

#else

inline std::uint64_t lineFeeds(const char* p) {
  std::uint64_t marks = 0;
  for (int i = 0; i < 64; ++i) marks |= std::uint64_t{p[i] == '\n'} << i;
  return marks;
}

inline Block classify(const char* p, std::size_t wanted = 64) {
  Block block{};
  const int end = wanted >= 64 ? 64 : static_cast<int>(wanted);
  for (int i = 0; i < end; ++i) {
    const auto byte = static_cast<unsigned char>(p[i]);
    const std::uint64_t bit = std::uint64_t{1} << i;
    if (byte == ' ') block.spaces |= bit;
    if (byte == '|') block.bars |= bit;
    if (byte >= '0' && byte <= '9') block.digits |= bit;
    if (byte >= '1' && byte <= '9') block.firstDigits |= bit;
    if (byte >= 0x81 && byte <= 0xFE) block.leads |= bit;
    if (isControlByte(p[i])) block.controls |= bit;
  }
  return block;
}

#endif

}  // namespace kestrova::masks
