// Local text: 8-bit text in code page 936 (GBK), the code page the program's
// files and member rows are written in. A character is one byte, or two when
// the first is a lead byte (0x81 to 0xFE); the second byte of a pair can have
// the value of '|' (0x7C) and is then no '|' character.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kestrova {

// UTF-16 / UTF-8 to local text; every character the code page cannot hold
// (and every ill-formed sequence) becomes one '?'. From UTF-8 the result is
// byte for byte toLocal(utf8ToUtf16(utf8)), made without the UTF-16 copy.
std::string toLocal(std::u16string_view utf16);
std::string toLocal(std::string_view utf8);

// What a UTF-8 text is when it goes straight to local text.
enum class Utf8Text {
  Plain,
  // The page text as the capture brings it to the scraping (page_text.h): LF
  // and CR LF become CR LF, a lone CR stays, U+00A0 becomes a space.
  PageText,
};
// Appends the local text of `utf8` to `out` and gives the number of
// ill-formed sequences met, each of which became one '?'.
std::size_t appendUtf8AsLocal(std::string_view utf8, Utf8Text kind, std::string& out);
// Local text back to UTF-16, for display.
std::u16string localToUtf16(std::string_view local);
std::string localToUtf8(std::string_view local);
// Decodes UTF-8 to UTF-16 (ill-formed sequences become U+FFFD).
std::u16string utf8ToUtf16(std::string_view utf8);
// Decodes UTF-8 to UTF-16; nothing when the bytes are no well-formed UTF-8.
std::optional<std::u16string> strictUtf8ToUtf16(std::string_view utf8);

// Converts UTF-16 to local text piece by piece, appending to `out`, with '?'
// for what the code page cannot hold. A piece may end inside a surrogate
// pair; the last piece is marked so.
class LocalTextEncoder {
 public:
  LocalTextEncoder();
  void append(std::u16string_view piece, std::string& out, bool last);
};

inline bool isLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

// Byte length of the character that starts at `pos`; a lead byte at the very
// end of the text stands alone.
inline std::size_t charLength(std::string_view text, std::size_t pos) {
  return isLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() ? 2 : 1;
}

// Number of characters in local text.
std::size_t charCount(std::string_view text);
// Byte offset of the first character `ch` (a single-byte character), or npos.
// A second byte of the same value is skipped.
std::size_t findChar(std::string_view text, char ch);

// Removes every byte of value 32 or below from both ends.
inline std::string_view trim(std::string_view text) {
  auto isBlank = [](char byte) { return static_cast<unsigned char>(byte) <= 32; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// 1-based index of the first occurrence of `needle` in `text`, in the units of
// the text (bytes here, UTF-16 units for u16 text); 0 when absent or when
// either text is empty.
std::size_t positionOf(std::string_view needle, std::string_view text);
std::size_t positionOf(std::u16string_view needle, std::u16string_view text);

// At most `count` units from the 1-based `start` (below 1 counts as 1),
// clamped to the end; empty when start lies beyond the end or count <= 0.
std::string_view copy(std::string_view text, long long start, long long count);
std::u16string_view copy(std::u16string_view text, long long start, long long count);

}  // namespace kestrova
