#include "extract/page_text.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "extract/byte_masks.h"
#include "extract/byte_words.h"
#include "extract/code_page_936/code_page_936.h"
#include "extract/utf8.h"

namespace kestrova {
namespace {

constexpr char32_t kNoBreakSpace = 0xA0;

char32_t asShown(char32_t cp) { return cp == kNoBreakSpace ? U' ' : cp; }

// Length of the ASCII run at the start of `s`, which is its own local text in
// either encoding.
std::size_t asciiPrefix(const std::uint8_t* s, std::size_t size) {
  std::size_t i = 0;
  while (i + 8 <= size) {
    const std::uint64_t marks = words::load(s + i) & words::kHighBits;
    if (marks != 0) {
      if constexpr (words::kUsable) return i + words::firstMarked(marks);
      break;
    }
    i += 8;
  }
  while (i < size && s[i] < 0x80) ++i;
  return i;
}

// The start of a line of a page file: the line itself when it is short and
// ASCII throughout; otherwise its ASCII start is copied to `out`, where the
// rest of the line follows, and `taken` says how far.
struct Start {
  std::string_view whole;  // set when the line needs no conversion
  std::size_t taken;
};

Start startLine(std::string_view line, char* out, std::size_t limit) {
  const auto* const s = reinterpret_cast<const std::uint8_t*>(line.data());
  const std::size_t ascii = asciiPrefix(s, line.size());
  if (ascii == line.size() && ascii <= limit) return {line, ascii};
  const std::size_t taken = std::min(ascii, limit);
  std::memcpy(out, s, taken);
  return {{}, taken};
}

std::string_view cut(const char* out, const char* to, std::size_t limit) {
  return {out, std::min(static_cast<std::size_t>(to - out), limit)};
}

// The conversion loops, from byte `i` of `s` on, writing at `to` until the
// input ends or `full(to)` says the output has all it needs; give the end.
template <class Full>
char* utf8ToLocal(const std::uint8_t* s, std::size_t i, std::size_t size, char* to, Full full) {
  while (i < size && !full(to)) {
    if (s[i] < 0x80) {
      // ASCII within the line (the account number, say): a word is copied
      // whole and the output moves on by its ASCII start.
      if (words::kUsable && i + 8 <= size) {
        const std::uint64_t marks = words::load(s + i) & words::kHighBits;
        const std::size_t ascii = marks == 0 ? 8 : words::firstMarked(marks);
        std::memcpy(to, s + i, 8);
        to += ascii;
        i += ascii;
      } else {
        *to++ = static_cast<char>(s[i++]);
      }
      continue;
    }
    if (const char32_t cp = utf8::threeByteCharacter(s + i, size - i); cp != 0) {
      i += 3;
      to = code_page_936::put(cp, to);
      continue;
    }
    const utf8::Sequence sequence = utf8::decodeMultiByte(s + i, size - i);
    i += sequence.length;
    to = code_page_936::put(sequence.cp == utf8::kIllFormed ? U'\uFFFD' : asShown(sequence.cp), to);
  }
  return to;
}

template <class Full>
char* codePage936ToLocal(const std::uint8_t* s, std::size_t i, std::size_t size, char* to, Full full) {
  while (i < size && !full(to)) {
    const code_page_936::Decoded character = code_page_936::decode(s + i, size - i);
    i += character.length;
    to = code_page_936::put(asShown(character.unit), to);
  }
  return to;
}

// The browser's UTF-16 to local text, until the input ends or `full(to)`.
// A surrogate pair is a code point beyond the BMP, which the code page does
// not hold: one '?', as for a lone surrogate (whose table entry is '?').
template <class Full>
char* utf16ToLocal(std::u16string_view text, char* to, Full full) {
  for (std::size_t i = 0; i < text.size() && !full(to); ++i) {
    char32_t cp = text[i];
    if (cp < 0x80) {
      *to++ = static_cast<char>(cp);
      continue;
    }
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      cp = 0x10000;
      ++i;
    }
    to = code_page_936::put(asShown(cp), to);
  }
  return to;
}

constexpr auto kNeverFull = [](const char*) { return false; };

// Copies the ASCII run at `s` (at least its first byte) to `to`, 16 bytes a
// move; gives its length. May write 16 bytes at `to` and read 16 at `s`
// when `size` allows.
std::size_t copyAscii(const std::uint8_t* s, std::size_t size, char* to) {
#if KESTROVA_BYTE_MASKS_SSE2
  if (size >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), bytes);
    const unsigned marks = static_cast<unsigned>(_mm_movemask_epi8(bytes));
    return marks == 0 ? 16 : static_cast<std::size_t>(std::countr_zero(marks));
  }
#endif
  std::size_t i = 0;
  do to[i] = static_cast<char>(s[i]);
  while (++i < size && s[i] < 0x80);
  return i;
}

const std::uint8_t* bytesOf(std::string_view text) { return reinterpret_cast<const std::uint8_t*>(text.data()); }

// One line of 8-bit text to local text by `convert` (one of the loops
// above): an all-ASCII line is given back as it is, any other is converted
// into `out` until it holds `limit` bytes.
template <class Convert>
std::string_view byteLineToLocal(std::string_view line, char* out, std::size_t limit, Convert convert) {
  const Start start = startLine(line, out, limit);
  if (!start.whole.empty() || line.empty()) return start.whole;
  const char* const stop = out + limit;
  const char* const to = convert(bytesOf(line), start.taken, line.size(), out + start.taken,
                                 [stop](const char* at) { return at >= stop; });
  return cut(out, to, limit);
}

}  // namespace

std::string_view utf16LineToLocal(std::u16string_view line, char* out, std::size_t limit) {
  const char* const stop = out + limit;
  return cut(out, utf16ToLocal(line, out, [stop](const char* at) { return at >= stop; }), limit);
}

std::string_view utf8LineToLocal(std::string_view line, char* out, std::size_t limit) {
  return byteLineToLocal(line, out, limit, [](auto... args) { return utf8ToLocal(args...); });
}

std::string_view codePage936LineToLocal(std::string_view line, char* out, std::size_t limit) {
  return byteLineToLocal(line, out, limit, [](auto... args) { return codePage936ToLocal(args...); });
}

char* utf8RunToLocal(std::string_view text, char* out) {
  const std::uint8_t* s = bytesOf(text);
  const std::uint8_t* const end = s + text.size();
  char* to = out;
  while (s < end) {
    const std::uint8_t lead = *s;
    if (lead < 0x80) {
      const std::size_t ascii = copyAscii(s, static_cast<std::size_t>(end - s), to);
      s += ascii;
      to += ascii;
    } else if (lead >= 0xE0 && lead < 0xF0) {  // Chinese text: most of a page
      to = code_page_936::put((char32_t{lead & 0x0Fu} << 12) | (char32_t{s[1] & 0x3Fu} << 6) | (s[2] & 0x3Fu), to);
      s += 3;
    } else if (lead < 0xE0) {
      to = code_page_936::put(asShown((char32_t{lead & 0x1Fu} << 6) | (s[1] & 0x3Fu)), to);
      s += 2;
    } else {
      *to++ = '?';  // beyond the BMP, which the code page does not hold
      s += 4;
    }
  }
  return to;
}

char* utf16RunToLocal(std::u16string_view text, char* out) { return utf16ToLocal(text, out, kNeverFull); }

char* codePage936RunToLocal(std::string_view text, char* out) {
  return codePage936ToLocal(bytesOf(text), 0, text.size(), out, kNeverFull);
}

}  // namespace kestrova
