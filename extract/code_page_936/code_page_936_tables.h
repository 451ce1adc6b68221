// The code page 936 conversion tables, generated from ICU's
// "windows-936-2000" by generate_tables.cpp beside this file.
#pragma once

#include <cstdint>

namespace kestrova::code_page_936 {

// Unicode to local text, for every BMP code point: a single byte b as b, a
// double-byte character as (lead << 8) | trail. A lead byte lies between 0x81
// and 0xFE, so the two forms never meet. What the code page cannot hold is
// '?' (as are the surrogates, which the converters never look up). Beyond the
// BMP the code page holds nothing: every such code point is '?'.
extern const std::uint16_t kFromBmp[0x10000];

// Local text to UTF-16. kFromByte: a byte that is no lead byte, or a lead byte
// that ends the text. kFromPair[(lead - 0x81) * 256 + next]: a lead byte and
// the byte after it as one character, or 0 when that byte cannot follow a
// lead: the lead byte is then kFromByte[lead] alone and the next byte starts
// a character of its own.
extern const char16_t kFromByte[256];
extern const char16_t kFromPair[126 * 256];

}  // namespace kestrova::code_page_936
