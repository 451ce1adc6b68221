#include "local_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "byte_words.h"
#include "code_page_936/code_page_936_tables.h"

namespace kestrova {
namespace {

using code_page_936::kFromBmp;

constexpr char32_t kReplacement = 0xFFFD;

char* putLocal(std::uint16_t entry, char* to) {
  if (entry > 0xFF) *to++ = static_cast<char>(entry >> 8);
  *to++ = static_cast<char>(entry & 0xFF);
  return to;
}

// Local bytes of any code point: the code page holds nothing beyond the BMP.
char* putCodePoint(char32_t cp, char* to) {
  if (cp > 0xFFFF) {
    *to++ = '?';
    return to;
  }
  return putLocal(kFromBmp[cp], to);
}

bool isSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }
bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// One UTF-8 sequence that starts with a byte above 0x7F: its code point and
// length, or, when it is ill-formed, kIllFormed and the length of its
// maximal ill-formed part (the lead byte and the trail bytes that could still
// have continued it), which then counts as one character.
struct Utf8Sequence {
  static constexpr char32_t kIllFormed = 0xFFFFFFFF;
  char32_t cp;
  std::size_t length;
};

Utf8Sequence decodeMultiByte(const std::uint8_t* s, std::size_t available) {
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
    return {Utf8Sequence::kIllFormed, 1};
  }
  for (std::size_t i = 1; i <= trailBytes; ++i) {
    if (i >= available || s[i] < low || s[i] > high) return {Utf8Sequence::kIllFormed, i};
    cp = (cp << 6) | (s[i] & 0x3F);
    low = 0x80;
    high = 0xBF;
  }
  return {cp, trailBytes + 1};
}

// How many of the 8 bytes from `s` are, from the first on, ASCII and, for
// page text, no LF: those are copied as they stand.
template <TextKind kKind>
std::size_t plainBytes(const std::uint8_t* s) {
  if constexpr (words::kUsable) {
    const std::uint64_t word = words::load(s);
    std::uint64_t marked = words::marksOfNonAscii(word);
    if constexpr (kKind == TextKind::PageText) marked |= words::marksOf(word, '\n');
    return marked == 0 ? 8 : words::firstMarked(marked);
  } else {
    std::size_t n = 0;
    while (n < 8 && s[n] < 0x80 && !(kKind == TextKind::PageText && s[n] == '\n')) ++n;
    return n;
  }
}

template <TextKind kKind>
std::size_t appendUtf8(std::string_view utf8, std::string& out) {
  const auto* const s = reinterpret_cast<const std::uint8_t*>(utf8.data());
  const std::size_t size = utf8.size();
  std::size_t illFormed = 0;
  out.reserve(out.size() + size + size / 8);

  // A block at a time, the output sized for the most a block can become (a
  // byte gives two at most: LF becomes CR LF) and cut back after it, so that
  // no large part of the output is zero-filled before it is written.
  constexpr std::size_t kBlock = 1 << 16;
  std::size_t i = 0;
  while (i < size) {
    const std::size_t blockEnd = std::min(size, i + kBlock);
    const std::size_t used = out.size();
    out.resize(used + 2 * (blockEnd - i) + 16);  // a run or sequence may pass the block's end
    char* to = out.data() + used;
    while (i < blockEnd) {
      if (s[i] < 0x80) {
        // ASCII goes through 8 bytes at a time, up to a line end of page text
        // (the whole word is copied, the output moves on by the plain part).
        if (i + 8 <= size) {
          const std::size_t plain = plainBytes<kKind>(s + i);
          std::memcpy(to, s + i, 8);
          to += plain;
          i += plain;
          if (plain != 0) continue;
        }
        // A byte 0x0D is always a CR of its own in UTF-8, so the byte before
        // tells whether the LF is already the end of a CR LF.
        if (kKind == TextKind::PageText && s[i] == '\n' && (i == 0 || s[i - 1] != '\r')) *to++ = '\r';
        *to++ = static_cast<char>(s[i++]);
        continue;
      }
      const Utf8Sequence sequence = decodeMultiByte(s + i, size - i);
      i += sequence.length;
      char32_t cp = sequence.cp;
      if (cp == Utf8Sequence::kIllFormed) {
        ++illFormed;
        cp = kReplacement;
      } else if (kKind == TextKind::PageText && cp == 0xA0) {
        cp = ' ';
      }
      to = putCodePoint(cp, to);
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
  }
  return illFormed;
}

template <TextKind kKind>
void appendUtf16(std::u16string_view utf16, std::string& out) {
  const std::size_t used = out.size();
  out.resize(used + 2 * utf16.size());  // a unit gives two bytes at most
  char* to = out.data() + used;
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t unit = utf16[i];
    if (isSurrogate(unit)) {
      // A pair is a code point beyond the BMP, which the code page does not
      // hold: one '?' as for a lone surrogate.
      if (isHighSurrogate(unit) && i + 1 < utf16.size() && isLowSurrogate(utf16[i + 1])) ++i;
      *to++ = '?';
      continue;
    }
    if constexpr (kKind == TextKind::PageText) {
      if (unit == u'\n' && (i == 0 || utf16[i - 1] != u'\r')) *to++ = '\r';
      if (unit == 0xA0) unit = u' ';
    }
    to = putLocal(kFromBmp[unit], to);
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
}

}  // namespace

void appendUtf16AsLocal(std::u16string_view utf16, TextKind kind, std::string& out) {
  if (kind == TextKind::PageText) {
    appendUtf16<TextKind::PageText>(utf16, out);
  } else {
    appendUtf16<TextKind::Plain>(utf16, out);
  }
}

std::size_t appendUtf8AsLocal(std::string_view utf8, TextKind kind, std::string& out) {
  return kind == TextKind::PageText ? appendUtf8<TextKind::PageText>(utf8, out)
                                    : appendUtf8<TextKind::Plain>(utf8, out);
}

std::string toLocal(std::u16string_view utf16) {
  std::string out;
  appendUtf16AsLocal(utf16, TextKind::Plain, out);
  return out;
}

std::string toLocal(std::string_view utf8) {
  std::string out;
  appendUtf8AsLocal(utf8, TextKind::Plain, out);
  return out;
}

std::u16string localToUtf16(std::string_view local) {
  std::u16string out(local.size(), u'\0');  // one unit per character at most
  char16_t* to = out.data();
  const auto* const s = reinterpret_cast<const std::uint8_t*>(local.data());
  for (std::size_t i = 0; i < local.size(); ++i) {
    if (isLeadByte(s[i]) && i + 1 < local.size()) {
      const char16_t pair = code_page_936::kFromPair[(s[i] - 0x81) * 256 + s[i + 1]];
      if (pair != 0) {
        *to++ = pair;
        ++i;
        continue;
      }
    }
    *to++ = code_page_936::kFromByte[s[i]];
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
  return out;
}

std::size_t charCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += charLength(text, pos)) ++count;
  return count;
}

std::size_t findChar(std::string_view text, char ch) {
  for (std::size_t pos = 0; pos < text.size(); pos += charLength(text, pos)) {
    if (text[pos] == ch) return pos;
  }
  return std::string_view::npos;
}

}  // namespace kestrova
