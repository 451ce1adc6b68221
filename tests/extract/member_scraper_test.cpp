#include "extract/member_scraper.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "extract/local_text.h"
#include "tests/support/icu_reference.h"
#include "tests/support/reference_scan.h"
#include "tests/support/test_text.h"

namespace kestrova {
namespace {

using testing::crlf;
using testing::L;
using Rows = std::vector<std::string>;

const char* const kOpening = "群成员秀 通讯录 管理";
const char* const kClosing = "共 3 人 到第 1 页 腾讯公司 版权所有";

RowSink into(Rows& rows) {
  return [&rows](std::string_view row) { rows.emplace_back(row); };
}

Rows scrapeLocal(std::string_view localText, std::string_view domain = "qq.com") {
  Rows rows;
  scrapeLocalText(localText, domain, into(rows));
  return rows;
}

Rows scrapeFile(std::string_view bytes) {
  Rows rows;
  scrapePageFile(bytes, "qq.com", into(rows));
  return rows;
}

Rows scrapeText(std::u16string_view pageText) {
  Rows rows;
  scrapePageText(pageText, "qq.com", into(rows));
  return rows;
}

// The rows of a saved page file converted whole first, then scanned literally.
Rows scannedLiterally(const std::string& bytes) {
  return testing::scanLiterally(testing::pageFileToLocal(bytes), "qq.com");
}

struct PageCase {
  const char* name;
  std::string page;                    // UTF-8 with '\n' line ends
  std::vector<std::string> rows;       // UTF-8
  MemberSection section = MemberSection::Found;
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class ScrapeMembers : public ::testing::TestWithParam<PageCase> {};

// The same page as local text, as the browser's UTF-16 text and as a saved
// UTF-8 file gives the same rows, and tells alike whether it had a section.
TEST_P(ScrapeMembers, TakesTheRowsOfTheSection) {
  Rows expected;
  for (const std::string& row : GetParam().rows) expected.push_back(L(row));
  EXPECT_EQ(scrapeLocal(crlf(GetParam().page)), expected);
  EXPECT_EQ(scrapeText(testing::utf8ToUtf16(GetParam().page)), expected);
  EXPECT_EQ(scrapeFile(GetParam().page), expected);

  const RowSink ignore = [](std::string_view) {};
  EXPECT_EQ(scrapeLocalText(crlf(GetParam().page), "qq.com", ignore), GetParam().section);
  EXPECT_EQ(scrapePageText(testing::utf8ToUtf16(GetParam().page), "qq.com", ignore), GetParam().section);
  EXPECT_EQ(scrapePageFile(GetParam().page, "qq.com", ignore), GetParam().section);
}

std::string page(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ScrapeMembers,
    ::testing::Values(
        PageCase{"Section", page({"头部 11111111", kOpening, "张三 12345678", "李四 22345678 2009", kClosing,
                                  "王五 32345678"}),
                 {"张三|12345678@qq.com", "李四|22345678@qq.com"}},
        PageCase{"NoOpeningLine", page({"张三 12345678"}), {}, MemberSection::NoOpeningLine},
        PageCase{"ClosingWithoutOpening", page({"张三 12345678", kClosing}), {}, MemberSection::ClosedFirst},
        PageCase{"ClosingBeforeOpening", page({kClosing, kOpening, "张三 12345678"}), {},
                 MemberSection::ClosedFirst},
        PageCase{"OpeningLineIsAlsoClosing",
                 page({std::string(kOpening) + " " + kClosing, "张三 12345678"}), {}, MemberSection::ClosedFirst},
        PageCase{"SectionWithoutMemberLines", page({kOpening, "张三", kClosing}), {}},
        PageCase{"NoClosingTakesTheRest", page({kOpening, "张三 12345678", "", "李四 22345678"}),
                 {"张三|12345678@qq.com", "李四|22345678@qq.com"}},
        PageCase{"OpeningLineNeverARow", page({"成员秀通讯录 12345678", "张三 22345678"}),
                 {"张三|22345678@qq.com"}},
        PageCase{"SecondOpeningLineIsOrdinary", page({kOpening, "成员秀 通讯录 12345678", kClosing}),
                 {"成员秀通讯录|12345678@qq.com"}},
        PageCase{"PageWithoutSpaceIsNoClosing", page({kOpening, "到第1页腾讯 12345678", kClosing}),
                 {"到第1页腾讯|12345678@qq.com"}},
        PageCase{"SpaceAfterPageAtLineEndCounts",
                 page({kOpening, "张三 12345678", "腾讯 到第1页 ", "李四 22345678"}),
                 {"张三|12345678@qq.com"}},
        PageCase{"DuplicatesStay", page({kOpening, "张三 12345678", "张三 12345678"}),
                 {"张三|12345678@qq.com", "张三|12345678@qq.com"}},
        PageCase{"LoneCrStaysInsideALine", "x\n成员秀 通讯录\n张三 12345678\r李四 2\n",
                 {"张三|12345678\r李四@qq.com"}},
        PageCase{"EmptyPage", "", {}, MemberSection::NoOpeningLine}));

TEST(ScrapeMembers, MarkerBeyond4096BytesIsNotSeen) {
  const std::string far = std::string(4096, 'x');
  EXPECT_TRUE(scrapeLocal(crlf(page({far + kOpening, "张三 12345678"}))).empty());
  EXPECT_EQ(scrapeLocal(crlf(page({kOpening, "张三 12345678", far + kClosing, "李四 22345678"}))).size(), 2u);
  // The limit counts bytes of local text: 2048 Chinese characters fill it.
  std::string wide;
  for (int i = 0; i < 2048; ++i) wide += "张";
  EXPECT_TRUE(scrapeFile(page({wide + kOpening, "张三 12345678"})).empty());
  EXPECT_TRUE(scrapeText(testing::utf8ToUtf16(page({wide + kOpening, "张三 12345678"}))).empty());
}

TEST(ScrapeMembers, SamePageTwiceListsEveryMemberTwice) {
  ResultList results;
  const std::u16string text = testing::utf8ToUtf16(page({kOpening, "张三 12345678", "李四 22345678", kClosing}));
  scrapeMembers(text, results);
  scrapeMembers(text, results);
  EXPECT_EQ(results.resultCount(), 4u);
  EXPECT_EQ(results.rowAt(2), L("张三|12345678@qq.com"));
}

TEST(ScrapeMembers, UsesTheMailDomainItIsGiven) {
  EXPECT_EQ(scrapeLocal(crlf(page({kOpening, "张三 12345678"})), "example.test"),
            Rows{L("张三|12345678@example.test")});
  EXPECT_EQ(defaultMailDomain(), "qq.com");
}

TEST(ScrapeMembers, ReadsACodePage936FileAsItStands) {
  EXPECT_EQ(scrapeFile(crlf(page({kOpening, "张三 12345678", "億 22345678"}))),
            (Rows{L("张三|12345678@qq.com"), L("億|22345678@qq.com")}));
  // One ill-formed UTF-8 sequence anywhere makes the whole page code page 936.
  const std::string utf8 = page({kOpening, "张三 12345678"});
  EXPECT_EQ(scrapeFile(utf8), Rows{L("张三|12345678@qq.com")});
  EXPECT_EQ(scrapeFile(utf8 + "\xFF"), scannedLiterally(utf8 + "\xFF"));
}

// Pieces of local text that meet the scan's edge cases: markers whole and in
// pieces, every kind of line end, spaces and tabs, numbers, lead bytes alone
// and long lines.
TEST(ScrapeMembers, EqualsTheLiteralScanOnLocalText) {
  const std::vector<std::string> pieces = {
      L("成员秀"), L("通讯录"), L("到第"), L("页 "), L("腾讯"), L("成员"), L("页"), "\r\n", "\r\n", "\r\n", "\r",
      "\n", " ", "\t", "12345678", " 2", "x", L("张三"), "\xB5", std::string(2000, 'y')};
  std::mt19937 random(4096);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) text += pieces[random() % pieces.size()];
    ASSERT_EQ(scrapeLocal(text), testing::scanLiterally(text, "qq.com")) << text;
  }
}

// The browser's text and saved files are converted line by line as they are
// read; the rows must be those of the whole text converted first.
TEST(ScrapeMembers, EqualsTheLiteralScanOfTheConvertedPage) {
  const std::vector<std::string> pieces = {
      "成员秀", "通讯录", "到第", "页 ", "腾讯", "\n", "\n", "\n", "\r\n", "\r", " ", "\xC2\xA0", "\t",
      "12345678", " 2", "x", "张三", "億", "😀", "\xEF\xBB\xBF", "\xB5", std::string(1400, 'y'), std::string(700, 'z') + "张"};
  std::mt19937 random(936);
  for (int round = 0; round < 10000; ++round) {
    std::string bytes;
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) bytes += pieces[random() % pieces.size()];
    if (round % 7 == 0) bytes.insert(0, "\xEF\xBB\xBF");
    ASSERT_EQ(scrapeFile(bytes), scannedLiterally(bytes)) << bytes;
    const std::u16string utf16 = testing::utf8ToUtf16(bytes);
    ASSERT_EQ(scrapeText(utf16), testing::scanLiterally(testing::pageTextToLocal(utf16), "qq.com")) << bytes;
  }
}

// A saved page is converted a run of whole lines at a time. Wherever a run
// would end (inside a character or a code page 936 pair, between CR and LF,
// inside a line longer than a run or than 4096 bytes), the rows are those of
// the page converted whole, each told where its '|' is.
TEST(ScrapeMembers, RunsOfAnySizeGiveTheRowsOfTheWholePage) {
  const std::vector<std::string> pieces = {
      "成员秀", "通讯录", "到第", "页 ", "腾讯", "\n", "\n", "\r\n", "\r", " ", "\xC2\xA0", "12345678", " 2",
      "x", "张三", "億", L("億"), "😀", "\xB5", std::string(70, 'y'), std::string(5000, 'z') + "张"};
  std::mt19937 random(256);
  for (int round = 0; round < 5000; ++round) {
    std::string bytes = "成员秀通讯录\n";
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) bytes += pieces[random() % pieces.size()];
    const std::size_t runBytes = round % 10 == 0 ? 4000 + random() % 200 : 1 + random() % 80;
    Rows rows;
    scrapePageFile(
        bytes, "qq.com",
        [&rows](const MemberRow& row) {
          EXPECT_EQ(row.bar, findChar(row.text, '|')) << row.text;
          rows.emplace_back(row.text);
        },
        runBytes);
    ASSERT_EQ(rows, scannedLiterally(bytes)) << "runs of " << runBytes << ": " << bytes;
  }
}

}  // namespace
}  // namespace kestrova
