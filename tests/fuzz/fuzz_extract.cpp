// libFuzzer target for the whole text path: arbitrary bytes as page text
// (read as UTF-8 and as code page 936), the capture conversion, the scraping,
// the export halves and the CSV. It checks what must hold for any page, not
// only that nothing crashes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "export_text.h"
#include "icu_reference.h"
#include "line_buffer.h"
#include "local_text.h"
#include "member_scraper.h"
#include "page_text.h"
#include "result_list.h"

namespace {

using namespace kestrova;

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

void checkPage(const std::u16string& pageText) {
  MemberScraper scraper("qq.com");
  ResultList results;
  scraper.memo1().setText(pageTextToLocal(pageText));
  scraper.scrapeMemberList(results);

  for (const std::string_view line : scraper.memberLines()) {
    require(line.size() <= LineBuffer::kLineReadLimit, "a member line is at most 4096 bytes", line);
  }
  const std::string_view suffix = "@qq.com";
  for (std::size_t i = 0; i < results.resultCount(); ++i) {
    const std::string_view row = results.rowAt(i);
    require(countBars(row) == 1, "a row holds exactly one '|'", row);
    const std::string_view email = row.substr(findChar(row, '|') + 1);
    require(email.front() >= '1' && email.front() <= '9', "the e-mail begins with 1 to 9", row);
    require(email.size() >= suffix.size() && email.substr(email.size() - suffix.size()) == suffix,
            "the e-mail ends with @qq.com", row);
    // Nothing of a line beyond its first 4096 bytes reaches a row.
    require(row.size() <= LineBuffer::kLineReadLimit + 1 + suffix.size(), "a row comes from one line", row);
  }

  const std::size_t rows = results.resultCount();
  require(countCrLf(exportHalves(results, RowHalf::Email)) == rows, "one CR LF per row (e-mails)");
  require(countCrLf(exportHalves(results, RowHalf::Nickname)) == rows, "one CR LF per row (nicknames)");
  require(countCrLf(exportRows(results)) == rows, "one CR LF per row (rows)");
  const std::string csv = exportCsv(results);
  require(csv.size() >= 2 && csv.substr(csv.size() - 2) == "\r\n", "the CSV ends with CR LF");
}

// The straight UTF-8 paths give what the two steps through UTF-16 give.
void checkUtf8Conversions(std::string_view bytes) {
  require(toLocal(bytes) == testing::icuToLocal(testing::utf8ToUtf16(bytes)), "UTF-8 to local text as ICU", bytes);
  require(localToUtf16(bytes) == testing::icuLocalToUtf16(bytes), "local text to UTF-16 as ICU", bytes);
  require(pageFileToLocal(bytes) == pageTextToLocal(testing::decodePageFile(bytes)),
          "a page file as decoded and converted", bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  checkUtf8Conversions(bytes);
  checkPage(testing::utf8ToUtf16(bytes));
  checkPage(localToUtf16(bytes));
  return 0;
}
