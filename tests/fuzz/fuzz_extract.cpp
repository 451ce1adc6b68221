// libFuzzer target for the whole text path: arbitrary bytes as a saved page
// file and as the browser's text, the scraping, the export lines and the
// CSV. It checks what must hold for any page, not only that
// nothing crashes: the one-pass scraping finds exactly the rows of the
// literal scan over the whole converted text.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "export/export_text.h"
#include "extract/line_buffer.h"
#include "extract/local_text.h"
#include "extract/member_scraper.h"
#include "extract/result_list.h"
#include "extract/utf8_check.h"
#include "tests/support/icu_reference.h"
#include "tests/support/reference_scan.h"

namespace {

using namespace kestrova;
using Rows = std::vector<std::string>;

void require(bool condition, const char* what, std::string_view detail = {}) {
  if (condition) return;
  std::fprintf(stderr, "invariant broken: %s [%.*s]\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

std::size_t countBars(std::string_view row) {
  std::size_t bars = 0;
  for (std::size_t pos = 0; pos < row.size(); pos += charLength(row, pos)) bars += row[pos] == '|';
  return bars;
}

std::size_t countByte(std::string_view text, char byte) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), byte));
}

const MemberText kText("qq.com");

// The members a scraping found: as the grid's rows, and in a list.
struct Found {
  Rows rows;
  ResultList list;
};

MemberSink into(Found& found) {
  return [&found](const MemberRecord& member) {
    found.rows.push_back(kText.row(member));
    require(found.list.appendRecord(member), "every member found has a member's number", member.number);
  };
}

void checkMembers(const Found& found) {
  for (const std::string& row : found.rows) {
    require(countBars(row) == 1, "a row holds exactly one '|'", row);
    require(std::none_of(row.begin(), row.end(), isControlByte), "a row holds no control character", row);
    const std::string_view email = std::string_view(row).substr(findChar(row, '|') + 1);
    require(email.front() >= '1' && email.front() <= '9', "the e-mail begins with 1 to 9", row);
    require(email.ends_with("@qq.com"), "the e-mail ends with @qq.com", row);
    // Nothing of a line beyond its first 4096 bytes reaches a row.
    require(row.size() <= kLineReadLimit + std::string_view("|@qq.com").size(), "a row comes from one line", row);
  }
  // No field holds a line break: each line is one member's.
  const std::size_t members = found.rows.size();
  for (const ExportFormat format : {ExportFormat::Emails, ExportFormat::Nicknames, ExportFormat::Rows}) {
    const std::string text = exportText(found.list, format, kText);
    require(countByte(text, '\r') == members && countByte(text, '\n') == members, "one CR LF per member, no other");
  }
  const std::string csv = exportText(found.list, ExportFormat::Csv, kText);
  require(csv.ends_with("\r\n") && countByte(csv, '\n') == members + 1, "the CSV: one line per member");
}

void checkScraping(std::string_view bytes) {
  Found fromFile;
  scrapePageFile(bytes, into(fromFile));
  const Rows literally = testing::scanLiterally(testing::pageFileToLocal(bytes), "qq.com");
  require(fromFile.rows == literally, "a page file scrapes as converted whole", bytes);
  checkMembers(fromFile);

  // Runs of a size the input picks, so that run ends fall inside characters,
  // pairs and long lines.
  const std::size_t runSize = bytes.empty() ? 1 : 1 + static_cast<unsigned char>(bytes.back()) % 97;
  Found inRuns;
  PageRuns fileRuns(bytes, runSize);
  scrapeRuns(fileRuns, into(inRuns));
  require(inRuns.rows == literally, "a page file scrapes the same in runs of any size", bytes);

  const std::u16string pageText = testing::utf8ToUtf16(bytes);
  const Rows textLiterally = testing::scanLiterally(testing::pageTextToLocal(pageText), "qq.com");
  Found fromText;
  scrapePageText(pageText, into(fromText));
  require(fromText.rows == textLiterally, "the browser's text scrapes as converted whole", bytes);
  checkMembers(fromText);
  Found textInRuns;
  PageRuns textRuns(pageText, runSize);
  scrapeRuns(textRuns, into(textInRuns));
  require(textInRuns.rows == textLiterally, "the browser's text scrapes the same in runs of any size", bytes);
}

// The first '|' character, by a walk over the characters from the start.
std::size_t firstBar(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size(); pos += charLength(text, pos)) {
    if (text[pos] == '|') return pos;
  }
  return std::string_view::npos;
}

// The table conversions give what ICU gives; the fast scans agree with the
// plain ones.
void checkConversions(std::string_view bytes) {
  require(utf8::isValidScalar(bytes) == testing::strictUtf8ToUtf16(bytes).has_value(), "UTF-8 check as ICU", bytes);
  if (utf8::avx2CheckUsable()) require(utf8::isValidAvx2(bytes) == utf8::isValidScalar(bytes), "AVX2 check", bytes);
  require(findChar(bytes, '|') == firstBar(bytes), "findChar finds the first '|' character", bytes);
  require(toLocal(bytes) == testing::icuToLocal(testing::utf8ToUtf16(bytes)), "UTF-8 to local text as ICU", bytes);
  require(localToUtf16(bytes) == testing::icuLocalToUtf16(bytes), "local text to UTF-16 as ICU", bytes);
  require(localToUtf8(bytes) == testing::icuLocalToUtf8(bytes), "local text to UTF-8 as ICU", bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  checkConversions(bytes);
  checkScraping(bytes);
  return 0;
}
