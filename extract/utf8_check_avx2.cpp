// The UTF-8 check 64 bytes at a time with AVX2, after the lookup method of
// Keiser and Lemire ("Validating UTF-8 in less than one instruction per
// byte", 2021): three table lookups on the high and low nibbles of each byte
// and the high nibble of the byte after it flag every ill-formed pair of
// bytes; a test of the two and three bytes before each byte checks where
// trail bytes must be. Built with the AVX2 instructions enabled for these
// functions only and called only once the processor is known to have them,
// so the program runs on any x86-64 processor.
#include "extract/utf8_check.h"

#include <cstdint>
#include <cstring>

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define KESTROVA_UTF8_AVX2 1
#include <immintrin.h>
#endif

namespace kestrova::utf8 {

#if KESTROVA_UTF8_AVX2
namespace {

#define KESTROVA_AVX2 __attribute__((target("avx2")))

// What a pair of bytes (the one before, the one after) can be wrong with.
constexpr std::uint8_t kTooShort = 1 << 0;     // a lead or ASCII, then no trail where one must be
constexpr std::uint8_t kTooLong = 1 << 1;      // ASCII, then a trail byte
constexpr std::uint8_t kOverlong3 = 1 << 2;    // E0, then 80..9F
constexpr std::uint8_t kTooLarge = 1 << 3;     // F4, then 90..BF; F5..FF
constexpr std::uint8_t kSurrogate = 1 << 4;    // ED, then A0..BF
constexpr std::uint8_t kOverlong2 = 1 << 5;    // C0 or C1, then a trail
constexpr std::uint8_t kTooLarge1000 = 1 << 6; // F5..FF, then 80..8F
constexpr std::uint8_t kOverlong4 = 1 << 6;    // F0, then 80..8F
constexpr std::uint8_t kTwoTrails = 1 << 7;    // a trail after a trail: right only as a third or fourth byte
constexpr std::uint8_t kCarry = kTooShort | kTooLong | kTwoTrails;

// A 16-entry table, in both 128-bit halves (the byte shuffle looks up per half).
KESTROVA_AVX2 __m256i table(std::uint8_t e0, std::uint8_t e1, std::uint8_t e2, std::uint8_t e3, std::uint8_t e4,
                            std::uint8_t e5, std::uint8_t e6, std::uint8_t e7, std::uint8_t e8, std::uint8_t e9,
                            std::uint8_t e10, std::uint8_t e11, std::uint8_t e12, std::uint8_t e13,
                            std::uint8_t e14, std::uint8_t e15) {
  const __m128i half = _mm_setr_epi8(
      static_cast<char>(e0), static_cast<char>(e1), static_cast<char>(e2), static_cast<char>(e3),
      static_cast<char>(e4), static_cast<char>(e5), static_cast<char>(e6), static_cast<char>(e7),
      static_cast<char>(e8), static_cast<char>(e9), static_cast<char>(e10), static_cast<char>(e11),
      static_cast<char>(e12), static_cast<char>(e13), static_cast<char>(e14), static_cast<char>(e15));
  return _mm256_broadcastsi128_si256(half);
}

struct Tables {
  __m256i firstHigh, firstLow, secondHigh, incompleteLimit;
};

KESTROVA_AVX2 Tables makeTables() {
  constexpr std::uint8_t kLarge = kCarry | kTooLarge | kTooLarge1000;
  return {
      // The high nibble of the byte before.
      table(kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong,  // ASCII
            kTwoTrails, kTwoTrails, kTwoTrails, kTwoTrails,                                  // trail
            kTooShort | kOverlong2, kTooShort,                                               // C_, D_
            kTooShort | kOverlong3 | kSurrogate,                                             // E_
            kTooShort | kTooLarge | kTooLarge1000 | kOverlong4),                             // F_
      // The low nibble of the byte before.
      table(kCarry | kOverlong3 | kOverlong2 | kOverlong4, kCarry | kOverlong2, kCarry, kCarry,
            kCarry | kTooLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge,
            kLarge | kSurrogate, kLarge, kLarge),
      // The high nibble of the byte itself.
      table(kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,  // ASCII
            kTooLong | kOverlong2 | kTwoTrails | kOverlong3 | kTooLarge1000 | kOverlong4,          // 8_
            kTooLong | kOverlong2 | kTwoTrails | kOverlong3 | kTooLarge,                           // 9_
            kTooLong | kOverlong2 | kTwoTrails | kSurrogate | kTooLarge,                           // A_
            kTooLong | kOverlong2 | kTwoTrails | kSurrogate | kTooLarge,                           // B_
            kTooShort, kTooShort, kTooShort, kTooShort),                                           // leads
      // A block ends unfinished when one of its last three bytes is a lead
      // that needs more bytes than are left: above these.
      _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                       -1, -1, -1, -1, -1, -1, -1, static_cast<char>(0xEF), static_cast<char>(0xDF),
                       static_cast<char>(0xBF)),
  };
}

// `input` moved on by N bytes, the last N bytes of `before` coming in front.
template <int N>
KESTROVA_AVX2 __m256i shiftedIn(__m256i input, __m256i before) {
  return _mm256_alignr_epi8(input, _mm256_permute2x128_si256(before, input, 0x21), 16 - N);
}

KESTROVA_AVX2 __m256i highNibbles(__m256i bytes) {
  return _mm256_and_si256(_mm256_srli_epi16(bytes, 4), _mm256_set1_epi8(0x0F));
}

struct Check {
  Tables tables;
  __m256i error;       // a bit set where a byte is ill-formed
  __m256i before;      // the 32 bytes before
  __m256i unfinished;  // set where those end in the middle of a character

  KESTROVA_AVX2 void take(__m256i input) {
    const __m256i previous1 = shiftedIn<1>(input, before);
    const __m256i pairs = _mm256_and_si256(
        _mm256_and_si256(_mm256_shuffle_epi8(tables.firstHigh, highNibbles(previous1)),
                         _mm256_shuffle_epi8(tables.firstLow, _mm256_and_si256(previous1, _mm256_set1_epi8(0x0F)))),
        _mm256_shuffle_epi8(tables.secondHigh, highNibbles(input)));
    // Third bytes of E_/F_ leads and fourth bytes of F_ leads: their top bit
    // says a trail after a trail is right there.
    const __m256i third = _mm256_subs_epu8(shiftedIn<2>(input, before), _mm256_set1_epi8(0xE0 - 0x80));
    const __m256i fourth = _mm256_subs_epu8(shiftedIn<3>(input, before), _mm256_set1_epi8(0xF0 - 0x80));
    const __m256i mustTrail = _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(-0x80));
    error = _mm256_or_si256(error, _mm256_xor_si256(mustTrail, pairs));
    unfinished = _mm256_subs_epu8(input, tables.incompleteLimit);
    before = input;
  }

  KESTROVA_AVX2 void takeBlock(const std::uint8_t* s) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 32));
    if (_mm256_movemask_epi8(_mm256_or_si256(low, high)) == 0) {
      // ASCII throughout: right unless the bytes before left a character unfinished.
      error = _mm256_or_si256(error, unfinished);
      unfinished = _mm256_setzero_si256();
      before = high;
      return;
    }
    take(low);
    take(high);
  }
};

}  // namespace

bool avx2CheckUsable() { return __builtin_cpu_supports("avx2"); }

KESTROVA_AVX2 bool isValidAvx2(std::string_view bytes) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
  std::size_t left = bytes.size();
  const __m256i zero = _mm256_setzero_si256();
  Check check{makeTables(), zero, zero, zero};
  for (std::size_t blocks = 1; left >= 64; s += 64, left -= 64, ++blocks) {
    check.takeBlock(s);
    // A long page that is code page 936 stops at its first bad 64 KiB.
    if (blocks % 1024 == 0 && !_mm256_testz_si256(check.error, check.error)) return false;
  }
  // The rest padded with zero bytes (ASCII), which also ends a character
  // left unfinished at the end as ill-formed.
  std::uint8_t last[64] = {};
  if (left != 0) std::memcpy(last, s, left);  // an empty view may have no buffer at all
  check.takeBlock(last);
  check.error = _mm256_or_si256(check.error, check.unfinished);
  return _mm256_testz_si256(check.error, check.error) != 0;
}

#undef KESTROVA_AVX2

#else

bool avx2CheckUsable() { return false; }
bool isValidAvx2(std::string_view bytes) { return isValidScalar(bytes); }

#endif

}  // namespace kestrova::utf8
