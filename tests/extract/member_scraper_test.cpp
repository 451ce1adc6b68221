#include "member_scraper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
}  // namespace kestrova
