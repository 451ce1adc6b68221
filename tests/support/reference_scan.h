// The scraping done literally, as the program's window once did it: the page
// text put whole into a hidden memo buffer, the section copied line by line
// into a second one under two flags, its first line deleted, and each line
// left converted into a row. The reference the one-pass scraping must match.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrova::testing {

// A memo buffer's lines: only CR LF ends a line (a lone CR or LF stays inside
// its line), a final CR LF opens no further line, and a line is read as at
// most its first 4096 bytes.
std::vector<std::string_view> memoLines(std::string_view text);

// The rows the literal scan appends for a page text in local text.
std::vector<std::string> scanLiterally(std::string_view localPageText, std::string_view mailDomain);

// The capture's conversion of a whole page text: LF and CR LF become CR LF
// (a lone CR stays), U+00A0 becomes a space, then code page 936 by ICU.
std::string pageTextToLocal(std::u16string_view pageText);
// A saved page file decoded (decodePageFile) and converted so.
std::string pageFileToLocal(std::string_view bytes);

}  // namespace kestrova::testing
