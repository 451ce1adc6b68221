#include "extract/utf8_check.h"

#include <cstdint>

#include "extract/byte_words.h"
#include "extract/utf8.h"

namespace kestrova::utf8 {

bool isValid(std::string_view bytes) {
  static const bool avx2 = avx2CheckUsable();
  return avx2 ? isValidAvx2(bytes) : isValidScalar(bytes);
}

bool isValidScalar(std::string_view bytes) {
  const auto* const s = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::size_t size = bytes.size();
  std::size_t i = 0;
  while (i < size) {
    if (s[i] < 0x80) {
      // ASCII 32 bytes at a time, then 8, then one.
      while (i + 32 <= size && ((words::load(s + i) | words::load(s + i + 8) | words::load(s + i + 16) |
                                 words::load(s + i + 24)) & words::kHighBits) == 0) {
        i += 32;
      }
      while (i + 8 <= size && (words::load(s + i) & words::kHighBits) == 0) i += 8;
      while (i < size && s[i] < 0x80) ++i;
      continue;
    }
    // A run of three-byte characters (Chinese text) whose lead needs no
    // range check of its trail bytes: E1 to EC, EE and EF.
    const std::size_t runStart = i;
    while (i + 3 <= size && s[i] >= 0xE1 && s[i] <= 0xEF && s[i] != 0xED && (s[i + 1] & 0xC0) == 0x80 &&
           (s[i + 2] & 0xC0) == 0x80) {
      i += 3;
    }
    if (i != runStart) continue;
    const Sequence sequence = decodeMultiByte(s + i, size - i);
    if (sequence.cp == kIllFormed) return false;
    i += sequence.length;
  }
  return true;
}

}  // namespace kestrova::utf8
