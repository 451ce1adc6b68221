// Local text: 8-bit text in code page 936 (GBK), the code page the program's
// files and member rows are written in. A character is one byte, or two when
// the first is a lead byte (0x81 to 0xFE); the second byte of a pair can have
// the value of '|' (0x7C) and is then no '|' character.
//
// The conversions follow Windows' code page 936 as ICU's "windows-936-2000"
// defines it, through tables generated from ICU at build time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrova {

// UTF-8 to local text: every character the code page cannot hold and every
// ill-formed sequence (each maximal ill-formed subsequence, as Unicode recommends)
// becomes one '?'. The browser's UTF-16 text is converted a line at a time
// as it is scraped (page_text.h).
std::string toLocal(std::string_view utf8);

// Local text back to UTF-16, for display; a lead byte that no valid second
// byte follows stands alone (mostly as U+FFFD).
std::u16string localToUtf16(std::string_view local);
// The same as UTF-8, for files that hold Unicode text; appended to `out`, so
// that one buffer serves many texts.
std::string localToUtf8(std::string_view local);
void appendLocalAsUtf8(std::string_view local, std::string& out);

inline bool isLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

// Byte length of the character that starts at `pos`; a lead byte at the very
// end of the text stands alone.
inline std::size_t charLength(std::string_view text, std::size_t pos) {
  return isLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() ? 2 : 1;
}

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

}  // namespace kestrova
