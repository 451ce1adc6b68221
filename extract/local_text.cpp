#include "extract/local_text.h"

#include <cstdint>
#include <cstring>

#include "extract/code_page_936/code_page_936.h"
#include "extract/utf8.h"

namespace kestrova {

std::string toLocal(std::string_view utf8) {
  std::string out(2 * utf8.size(), '\0');  // a byte gives two at most
  char* to = out.data();
  const auto* const s = reinterpret_cast<const std::uint8_t*>(utf8.data());
  for (std::size_t i = 0; i < utf8.size();) {
    if (s[i] < 0x80) {
      *to++ = static_cast<char>(s[i++]);
      continue;
    }
    const utf8::Sequence sequence = utf8::decodeMultiByte(s + i, utf8.size() - i);
    i += sequence.length;
    to = code_page_936::put(sequence.cp == utf8::kIllFormed ? U'\uFFFD' : sequence.cp, to);
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
  return out;
}

std::u16string localToUtf16(std::string_view local) {
  std::u16string out(local.size(), u'\0');  // one unit per character at most
  char16_t* to = out.data();
  const auto* const s = reinterpret_cast<const std::uint8_t*>(local.data());
  for (std::size_t i = 0; i < local.size();) {
    const code_page_936::Decoded character = code_page_936::decode(s + i, local.size() - i);
    *to++ = character.unit;
    i += character.length;
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
  return out;
}

std::string localToUtf8(std::string_view local) {
  std::string out;
  appendLocalAsUtf8(local, out);
  return out;
}

void appendLocalAsUtf8(std::string_view local, std::string& out) {
  const std::size_t start = out.size();
  out.resize(start + 3 * local.size());  // three bytes per character at most
  char* to = out.data() + start;
  const auto* const s = reinterpret_cast<const std::uint8_t*>(local.data());
  for (std::size_t i = 0; i < local.size();) {
    if (s[i] < 0x80) {  // ASCII, as it is: most of a nickname, all of an address
      *to++ = static_cast<char>(s[i++]);
      continue;
    }
    const code_page_936::Decoded character = code_page_936::decode(s + i, local.size() - i);
    i += character.length;
    // Every character of the code page is in the BMP and no surrogate.
    const char16_t unit = character.unit;
    if (unit < 0x80) {
      *to++ = static_cast<char>(unit);
    } else if (unit < 0x800) {
      *to++ = static_cast<char>(0xC0 | (unit >> 6));
      *to++ = static_cast<char>(0x80 | (unit & 0x3F));
    } else {
      *to++ = static_cast<char>(0xE0 | (unit >> 12));
      *to++ = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
      *to++ = static_cast<char>(0x80 | (unit & 0x3F));
    }
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
}

// memchr finds each byte of the value; it is the character only where it
// begins one. The byte before a run of lead bytes ends a character (a byte
// of any other value does, whichever half of a character it is), so the run
// pairs up from its start: an odd run takes the found byte as its last
// second byte. The walk back stops at the last place known to begin a
// character, so no byte is looked at twice.
std::size_t findChar(std::string_view text, char ch) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* known = begin;  // begins a character
  for (const char* at = begin; at < end;) {
    const char* const found = static_cast<const char*>(std::memchr(at, ch, static_cast<std::size_t>(end - at)));
    if (found == nullptr) break;
    const char* lead = found;
    while (lead > known && isLeadByte(static_cast<unsigned char>(lead[-1]))) --lead;
    if ((found - lead) % 2 == 0) return static_cast<std::size_t>(found - begin);
    known = found + 1;
    at = found + 1;
  }
  return std::string_view::npos;
}

}  // namespace kestrova
