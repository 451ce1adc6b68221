#include "member_scraper.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "member_line.h"
#include "test_text.h"

namespace kestrova {
namespace {

using testing::crlf;
using testing::L;

const char* const kOpening = "群成员秀 通讯录 管理";
const char* const kClosing = "共 3 人 到第 1 页 腾讯公司 版权所有";

std::vector<std::string> rowsOf(const ResultList& results) {
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < results.resultCount(); ++i) rows.emplace_back(results.rowAt(i));
  return rows;
}

std::vector<std::string> scrape(MemberScraper& scraper, const std::string& page, ResultList& results) {
  scraper.memo1().setText(page);
  scraper.memo2().clear();
  scraper.scrapeMemberList(results);
  return rowsOf(results);
}

struct PageCase {
  const char* name;
  std::string page;                    // UTF-8 with '\n' line ends
  std::vector<std::string> rows;       // UTF-8
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class ScrapeMemberList : public ::testing::TestWithParam<PageCase> {};

TEST_P(ScrapeMemberList, TakesTheRowsOfTheSection) {
  MemberScraper scraper("qq.com");
  ResultList results;
  std::vector<std::string> expected;
  for (const std::string& row : GetParam().rows) expected.push_back(L(row));
  EXPECT_EQ(scrape(scraper, crlf(GetParam().page), results), expected);
}

std::string page(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ScrapeMemberList,
    ::testing::Values(
        PageCase{"Section", page({"头部 11111111", kOpening, "张三 12345678", "李四 22345678 2009", kClosing,
                                  "王五 32345678"}),
                 {"张三|12345678@qq.com", "李四|22345678@qq.com"}},
        PageCase{"NoOpeningLine", page({"张三 12345678", kClosing}), {}},
        PageCase{"ClosingBeforeOpening", page({kClosing, kOpening, "张三 12345678"}), {}},
        PageCase{"OpeningLineIsAlsoClosing",
                 page({std::string(kOpening) + " " + kClosing, "张三 12345678"}), {}},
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
        PageCase{"EmptyPage", "", {}}));

TEST(ScrapeMemberList, MarkerBeyond4096BytesIsNotSeen) {
  MemberScraper scraper("qq.com");
  ResultList results;
  const std::string far = std::string(4096, 'x');
  const std::string text = crlf(page({far + kOpening, "张三 12345678"}));
  EXPECT_TRUE(scrape(scraper, text, results).empty());
  EXPECT_FALSE(scraper.sectionBegun());

  const std::string closingFar = crlf(page({kOpening, "张三 12345678", far + kClosing, "李四 22345678"}));
  EXPECT_EQ(scrape(scraper, closingFar, results).size(), 2u);
}

TEST(ScrapeMemberList, KeepsMemo2AndMemberLinesAndResetsEachScan) {
  MemberScraper scraper("qq.com");
  ResultList results;
  scrape(scraper, crlf(page({kOpening, "  张三 12345678  ", "", "abc", kClosing})), results);
  EXPECT_EQ(scraper.memo2().text(), L("张三 12345678\r\n\r\nabc\r\n"));
  ASSERT_EQ(scraper.memberLines().size(), 3u);
  EXPECT_EQ(scraper.memberLines()[0], L("张三 12345678"));
  EXPECT_TRUE(scraper.sectionBegun());
  EXPECT_TRUE(scraper.sectionEnded());

  // A second scan of another page starts from reset flags and appends.
  const auto rows = scrape(scraper, crlf(page({kOpening, "李四 22345678"})), results);
  EXPECT_TRUE(scraper.sectionBegun());
  EXPECT_FALSE(scraper.sectionEnded());
  EXPECT_EQ(rows, (std::vector<std::string>{L("张三|12345678@qq.com"), L("李四|22345678@qq.com")}));
  EXPECT_EQ(scraper.memberLines().size(), 1u);
}

TEST(ScrapeMemberList, SamePageTwiceListsEveryMemberTwice) {
  MemberScraper scraper("qq.com");
  ResultList results;
  const std::string text = crlf(page({kOpening, "张三 12345678", "李四 22345678", kClosing}));
  scrape(scraper, text, results);
  scrape(scraper, text, results);
  EXPECT_EQ(results.countText(), "4");
  EXPECT_EQ(results.rowAt(2), L("张三|12345678@qq.com"));
}

TEST(ScrapeMemberList, UsesTheMailDomainItIsGiven) {
  MemberScraper scraper("example.test");
  ResultList results;
  EXPECT_EQ(scrape(scraper, crlf(page({kOpening, "张三 12345678"})), results),
            std::vector<std::string>{L("张三|12345678@example.test")});
  EXPECT_EQ(defaultMailDomain(), "qq.com");
}

// The scan done literally, line by line with the three steps and the flags,
// then the opening line deleted and every member line converted: the
// reference the scraper must match, memo2 and member lines included.
struct LiteralScan {
  bool begun = false;
  bool ended = false;
  std::string memo2;
  std::vector<std::string> rows;
};

LiteralScan scanLiterally(const std::string& memo1, bool begun = false, bool ended = false) {
  LiteralScan scan{begun, ended, {}, {}};
  LineBuffer lines;
  lines.setText(memo1);
  lines.forEachLine([&scan](std::string_view line) {
    if (isOpeningLine(line)) scan.begun = true;
    if (isClosingLine(line)) scan.ended = true;
    if (scan.begun && !scan.ended) scan.memo2 += std::string(trim(line)) + "\r\n";
  });
  LineBuffer memo2;
  memo2.setText(scan.memo2);
  memo2.deleteFirstLine();
  scan.memo2 = memo2.text();
  std::string row;
  for (const std::string_view line : memo2.lines()) {
    if (memberLineToRow(line, "qq.com", row)) scan.rows.push_back(row);
  }
  return scan;
}

TEST(ScrapeMemberList, EqualsTheLiteralLineByLineScan) {
  const std::vector<std::string> pieces = {
      L("成员秀"), L("通讯录"), L("到第"), L("页 "), L("腾讯"), L("成员"), L("页"), "\r\n", "\r\n", "\r\n", "\r",
      "\n", " ", "\t", "12345678", " 2", "x", L("张三"), "\xB5", std::string(2000, 'y')};
  std::mt19937 random(4096);
  MemberScraper scraper("qq.com");
  for (int round = 0; round < 20000; ++round) {
    std::string memo1;
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) memo1 += pieces[random() % pieces.size()];
    const LiteralScan expected = scanLiterally(memo1);

    ResultList results;
    const std::vector<std::string> rows = scrape(scraper, memo1, results);
    ASSERT_EQ(scraper.sectionBegun(), expected.begun) << memo1;
    ASSERT_EQ(scraper.sectionEnded(), expected.ended) << memo1;
    ASSERT_EQ(scraper.memo2().text(), expected.memo2) << memo1;
    ASSERT_EQ(rows, expected.rows) << memo1;
    std::vector<std::string_view> expectedLines;
    forEachLine(expected.memo2, [&](std::string_view line) { expectedLines.push_back(line); });
    ASSERT_EQ(scraper.memberLines(), expectedLines) << memo1;

    // The selection alone, run again on the flags this scan left.
    scraper.memo2().clear();
    scraper.selectMemberSection();
    const LiteralScan again = scanLiterally(memo1, expected.begun, expected.ended);
    LineBuffer copied;
    copied.setText(std::string(scraper.memo2().text()));
    copied.deleteFirstLine();
    ASSERT_EQ(copied.text(), again.memo2) << memo1;
  }
}

}  // namespace
}  // namespace kestrova
