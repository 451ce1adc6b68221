#include "extract/member_scraper.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "export/member_text.h"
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

// Takes each member as the grid's row.
MemberSink into(Rows& rows) {
  return [&rows](const MemberRecord& member) { rows.push_back(MemberText(testing::kTestMailDomain).row(member)); };
}

Rows scrapeFile(std::string_view bytes) {
  Rows rows;
  scrapePageFile(bytes, into(rows));
  return rows;
}

Rows scrapeText(std::u16string_view pageText) {
  Rows rows;
  scrapePageText(pageText, into(rows));
  return rows;
}

// The rows of a saved page file converted whole first, then scanned literally.
Rows scannedLiterally(const std::string& bytes) {
  return testing::scanLiterally(testing::pageFileToLocal(bytes), testing::kTestMailDomain);
}

struct PageCase {
  const char* name;
  std::string page;                    // UTF-8 with '\n' line ends
  std::vector<std::string> rows;       // UTF-8
  MemberSection section = MemberSection::Found;
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class ScrapeMembers : public ::testing::TestWithParam<PageCase> {};

// The same page as a code page 936 file with CR LF line ends, as the
// browser's UTF-16 text and as a saved UTF-8 file gives the same rows, and
// tells alike whether it had a section.
TEST_P(ScrapeMembers, TakesTheRowsOfTheSection) {
  Rows expected;
  for (const std::string& row : GetParam().rows) expected.push_back(L(row));
  EXPECT_EQ(scrapeFile(crlf(GetParam().page)), expected);
  EXPECT_EQ(scrapeText(testing::utf8ToUtf16(GetParam().page)), expected);
  EXPECT_EQ(scrapeFile(GetParam().page), expected);

  const MemberSink ignore = [](const MemberRecord&) {};
  EXPECT_EQ(scrapePageFile(crlf(GetParam().page), ignore), GetParam().section);
  EXPECT_EQ(scrapePageText(testing::utf8ToUtf16(GetParam().page), ignore), GetParam().section);
  EXPECT_EQ(scrapePageFile(GetParam().page, ignore), GetParam().section);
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
        PageCase{"LoneCrInANumberGivesNoRow", "x\n成员秀 通讯录\n张三 12345678\r李四 2\n", {}},
        PageCase{"LoneCrInANicknameIsAQuestionMark", "x\n成员秀 通讯录\n张\r三 12345678\n",
                 {"张?三|12345678@qq.com"}},
        PageCase{"EmptyPage", "", {}, MemberSection::NoOpeningLine}));

TEST(ScrapeMembers, MarkerBeyond4096BytesIsNotSeen) {
  const std::string far = std::string(4096, 'x');
  EXPECT_TRUE(scrapeFile(crlf(page({far + kOpening, "张三 12345678"}))).empty());
  EXPECT_EQ(scrapeFile(crlf(page({kOpening, "张三 12345678", far + kClosing, "李四 22345678"}))).size(), 2u);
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
  EXPECT_EQ(testing::rowsOf(results), (Rows{L("张三|12345678@qq.com"), L("李四|22345678@qq.com"),
                                             L("张三|12345678@qq.com"), L("李四|22345678@qq.com")}));
}

TEST(ScrapeMembers, ReadsACodePage936FileAsItStands) {
  EXPECT_EQ(scrapeFile(crlf(page({kOpening, "张三 12345678", "億 22345678"}))),
            (Rows{L("张三|12345678@qq.com"), L("億|22345678@qq.com")}));
  // One ill-formed UTF-8 sequence anywhere makes the whole page code page 936.
  const std::string utf8 = page({kOpening, "张三 12345678"});
  EXPECT_EQ(scrapeFile(utf8), Rows{L("张三|12345678@qq.com")});
  EXPECT_EQ(scrapeFile(utf8 + "\xFF"), scannedLiterally(utf8 + "\xFF"));
}

// Pieces of code page 936 text that meet the scan's edge cases: markers
// whole and in pieces, every kind of line end, spaces, tabs and other
// control characters, numbers, lead bytes alone and long lines.
TEST(ScrapeMembers, EqualsTheLiteralScanOnCodePage936Text) {
  const std::vector<std::string> pieces = {
      L("成员秀"), L("通讯录"), L("到第"), L("页 "), L("腾讯"), L("成员"), L("页"), "\r\n", "\r\n", "\r\n", "\r",
      "\n", " ", "\t", "\x1B", "12345678", " 2", "x", L("张三"), "\xB5", std::string(2000, 'y')};
  std::mt19937 random(4096);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) text += pieces[random() % pieces.size()];
    ASSERT_EQ(scrapeFile(text), scannedLiterally(text)) << text;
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
    ASSERT_EQ(scrapeText(utf16), testing::scanLiterally(testing::pageTextToLocal(utf16), testing::kTestMailDomain))
        << bytes;
  }
}

// A page is converted a run of whole lines at a time. Wherever a run would
// end (inside a character or a code page 936 pair, between CR and LF, inside
// a line longer than a run or than 4096 bytes), the rows are those of the
// page converted whole, for a saved file and for the browser's text alike.
TEST(ScrapeMembers, RunsOfAnySizeGiveTheRowsOfTheWholePage) {
  const std::vector<std::string> pieces = {
      "成员秀", "通讯录", "到第", "页 ", "腾讯", "\n", "\n", "\r\n", "\r", " ", "\xC2\xA0", "12345678", " 2",
      "x", "张三", "億", L("億"), "😀", "\xB5", std::string(70, 'y'), std::string(5000, 'z') + "张"};
  std::mt19937 random(256);
  for (int round = 0; round < 5000; ++round) {
    std::string bytes = "成员秀通讯录\n";
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) bytes += pieces[random() % pieces.size()];
    const std::size_t runSize = round % 10 == 0 ? 4000 + random() % 200 : 1 + random() % 80;
    Rows fromFile;
    PageRuns file(bytes, runSize);
    scrapeRuns(file, into(fromFile));
    ASSERT_EQ(fromFile, scannedLiterally(bytes)) << "runs of " << runSize << ": " << bytes;

    const std::u16string utf16 = testing::utf8ToUtf16(bytes);
    Rows fromText;
    PageRuns text(utf16, runSize);
    scrapeRuns(text, into(fromText));
    ASSERT_EQ(fromText, testing::scanLiterally(testing::pageTextToLocal(utf16), testing::kTestMailDomain))
        << "runs of " << runSize << ": " << bytes;
  }
}

}  // namespace
}  // namespace kestrova
