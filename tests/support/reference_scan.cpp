#include "tests/support/reference_scan.h"

#include "extract/local_text.h"
#include "extract/member_line.h"
#include "extract/member_scraper.h"
#include "tests/support/icu_reference.h"

namespace kestrova::testing {

std::vector<std::string_view> memoLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    const std::size_t lineEnd = end == std::string_view::npos ? text.size() : end;
    lines.push_back(text.substr(start, std::min(lineEnd - start, kLineReadLimit)));
    if (end == std::string_view::npos) break;
    start = end + 2;
  }
  return lines;
}

std::vector<std::string> scanLiterally(std::string_view localPageText, std::string_view mailDomain) {
  bool opened = false;  // an opening line was met
  bool closed = false;  // a closing line was met
  std::string section;  // the second memo: trimmed lines, each with its CR LF
  for (const std::string_view line : memoLines(localPageText)) {
    if (isOpeningLine(line)) opened = true;
    if (isClosingLine(line)) closed = true;
    if (opened && !closed) section.append(trim(line)).append("\r\n");
  }
  const std::size_t firstLineEnd = section.find("\r\n");
  section.erase(0, firstLineEnd == std::string::npos ? section.size() : firstLineEnd + 2);

  std::vector<std::string> rows;
  std::string row;
  for (const std::string_view line : memoLines(section)) {
    if (memberLineToRow(line, mailDomain, row)) rows.push_back(row);
  }
  return rows;
}

std::string pageTextToLocal(std::u16string_view pageText) {
  std::u16string normalised;
  for (std::size_t i = 0; i < pageText.size(); ++i) {
    const char16_t unit = pageText[i];
    if (unit == u'\n' && (i == 0 || pageText[i - 1] != u'\r')) normalised += u'\r';
    normalised += unit == u'\u00A0' ? u' ' : unit;
  }
  return icuToLocal(normalised);
}

std::string pageFileToLocal(std::string_view bytes) { return pageTextToLocal(decodePageFile(bytes)); }

}  // namespace kestrova::testing
