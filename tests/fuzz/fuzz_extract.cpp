// libFuzzer target for the whole text path: arbitrary bytes as a saved page
// file, as the browser's text and as local text, the scraping, the export
// lines and the CSV. It checks what must hold for any page, not only that
// nothing crashes: the one-pass scraping finds exactly the rows of the
// literal scan over the whole converted text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "export/export_text.h"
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

std::size_t countCrLf(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = text.find("\r\n"); pos != std::string_view::npos; pos = text.find("\r\n", pos + 2)) ++count;
  return count;
}

RowSink into(Rows& rows) {
  return [&rows](std::string_view row) { rows.emplace_back(row); };
}

void checkRows(const Rows& rows) {
  ResultList results;
  const std::string_view suffix = "@qq.com";
  for (const std::string& row : rows) {
    require(countBars(row) == 1, "a row holds exactly one '|'", row);
    const std::string_view email = std::string_view(row).substr(findChar(row, '|') + 1);
    require(email.front() >= '1' && email.front() <= '9', "the e-mail begins with 1 to 9", row);
    require(email.size() >= suffix.size() && email.substr(email.size() - suffix.size()) == suffix,
            "the e-mail ends with @qq.com", row);
    // Nothing of a line beyond its first 4096 bytes reaches a row.
    require(row.size() <= kLineReadLimit + 1 + suffix.size(), "a row comes from one line", row);
    results.appendRow(row);
  }
  require(countCrLf(exportHalves(results, RowHalf::Email)) == rows.size(), "one CR LF per row (e-mails)");
  require(countCrLf(exportHalves(results, RowHalf::Nickname)) == rows.size(), "one CR LF per row (nicknames)");
  require(countCrLf(exportText(results, ExportFormat::Rows)) == rows.size(), "one CR LF per row (rows)");
  const std::string csv = exportCsv(results);
  require(csv.size() >= 2 && csv.substr(csv.size() - 2) == "\r\n", "the CSV ends with CR LF");
}

void checkScraping(std::string_view bytes) {
  Rows fromFile;
  scrapePageFile(bytes, "qq.com", into(fromFile));
  const Rows literally = testing::scanLiterally(testing::pageFileToLocal(bytes), "qq.com");
  require(fromFile == literally, "a page file scrapes as converted whole", bytes);
  checkRows(fromFile);

  // Runs of a size the input picks, so that run ends fall inside characters,
  // pairs and long lines; each row comes with the place of its '|'.
  Rows inRuns;
  const std::size_t runBytes = bytes.empty() ? 1 : 1 + static_cast<unsigned char>(bytes.back()) % 97;
  scrapePageFile(
      bytes, "qq.com",
      [&inRuns](const MemberRow& row) {
        require(row.bar == findChar(row.text, '|'), "a row's '|' is where it is said to be", row.text);
        inRuns.emplace_back(row.text);
      },
      runBytes);
  require(inRuns == literally, "a page file scrapes the same in runs of any size", bytes);

  const std::u16string pageText = testing::utf8ToUtf16(bytes);
  Rows fromText;
  scrapePageText(pageText, "qq.com", into(fromText));
  require(fromText == testing::scanLiterally(testing::pageTextToLocal(pageText), "qq.com"),
          "the browser's text scrapes as converted whole", bytes);
  checkRows(fromText);

  Rows fromLocal;
  scrapeLocalText(bytes, "qq.com", into(fromLocal));
  // Raw local text may hold a lone LF, which no captured page does: a row
  // can then hold CR LF once its spaces are gone, so only the equality holds.
  require(fromLocal == testing::scanLiterally(bytes, "qq.com"), "local text scrapes as the literal scan", bytes);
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
