// Which encoding a saved text page is read in, decided before its first line
// is read: UTF-16 by its byte-order mark, or without one by the zero bytes
// of its ASCII characters; UTF-8 when the bytes are UTF-8 throughout, also
// when only the last character is cut short (as a page cut off while saved
// is); else code page 936.
#pragma once

#include <string>
#include <string_view>

#include "extract/member_scraper.h"

namespace kestrova::cli {

enum class PageEncoding { Utf8, Utf8CutAtEnd, Utf16LittleEndian, Utf16BigEndian, CodePage936 };

struct PageEncodingChoice {
  PageEncoding encoding;
  std::string_view text;  // the bytes to read: without a UTF-16 mark or the cut character
};

PageEncodingChoice choosePageEncoding(std::string_view bytes);

// UTF-16 bytes as text (a last odd byte is left out).
std::u16string utf16Text(std::string_view bytes, PageEncoding byteOrder);

// Whether `bytes` hold the opening markers of a member section as UTF-8.
bool holdsUtf8OpeningMarkers(std::string_view bytes);

// A saved text page scraped in the encoding chosen for it; `notice` says
// what the user should know of how it was read (empty when nothing): that
// its cut last character was left out, or that a page without a member
// section but with the section's markers in UTF-8 was read as code page 936
// because it is not UTF-8 throughout.
struct ScrapedTextPage {
  MemberSection section;
  std::string notice;
};
ScrapedTextPage scrapeSavedTextPage(std::string_view bytes, const MemberSink& sink);

}  // namespace kestrova::cli
