#include "extract/page_text.h"

#include <gtest/gtest.h>

#include <random>

#include "extract/member_scraper.h"
#include "tests/support/icu_reference.h"
#include "tests/support/test_text.h"

namespace kestrova {
namespace {

using testing::L;

// A line through the given converter into a room of its own.
template <class Line, class Convert>
std::string converted(Convert convert, Line line, std::size_t limit = kLineReadLimit) {
  std::string room(limit + kLineSlack, '\0');
  return std::string(convert(line, room.data(), limit));
}

struct LineCase {
  const char* name;
  std::u16string line;
  std::string expected;  // local text
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class PageLineToLocal : public ::testing::TestWithParam<LineCase> {};

// A line of the browser's text, of a UTF-8 file and of a code page 936 file
// reads the same.
TEST_P(PageLineToLocal, ConvertsLikeTheCapture) {
  const LineCase& c = GetParam();
  EXPECT_EQ(converted(utf16LineToLocal, std::u16string_view(c.line)), c.expected);
  EXPECT_EQ(converted(utf8LineToLocal, std::string_view(testing::utf16ToUtf8(c.line))), c.expected);
  const std::string file = testing::icuToLocal(c.line);
  EXPECT_EQ(converted(codePage936LineToLocal, std::string_view(file)),
            testing::pageTextToLocal(testing::icuLocalToUtf16(file)));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PageLineToLocal,
    ::testing::Values(LineCase{"Ascii", u"Tom 12345678", "Tom 12345678"},
                      LineCase{"LoneCrStays", u"a\rb", "a\rb"},
                      LineCase{"NoBreakSpaceBecomesSpace", u"张三\u00A012345678", L("张三 12345678")},
                      LineCase{"UnmappableBecomesQuestionMark", u"小\U0001F600明 1", L("小?明 1")},
                      LineCase{"SecondByteBar", u"億 1", "\x83\x7C 1"},
                      LineCase{"Empty", u"", ""}));

TEST(PageLineToLocal, LoneSurrogateAndIllFormedUtf8BecomeQuestionMarks) {
  EXPECT_EQ(converted(utf16LineToLocal, std::u16string_view(u"a\xD83D" u"b")), "a?b");
  EXPECT_EQ(converted(utf8LineToLocal, std::string_view("a\xE5\xBC" "b\xFF")), "a?b?");
}

// Only the first `limit` bytes of local text are made, however long the line
// and wherever a two-byte character falls.
TEST(PageLineToLocal, MakesTheFirstLimitBytesOnly) {
  std::mt19937 random(4096);
  for (int round = 0; round < 2000; ++round) {
    std::string utf8;
    while (utf8.size() < 200) utf8 += random() % 3 == 0 ? "张" : random() % 2 ? "ab" : "\xC2\xA0";
    const std::size_t limit = random() % 120;
    const std::string whole = testing::pageTextToLocal(testing::utf8ToUtf16(utf8));
    const std::string expected = whole.substr(0, limit);
    ASSERT_EQ(converted(utf8LineToLocal, std::string_view(utf8), limit), expected) << utf8;
    ASSERT_EQ(converted(utf16LineToLocal, std::u16string_view(testing::utf8ToUtf16(utf8)), limit), expected);
    ASSERT_EQ(converted(codePage936LineToLocal, std::string_view(whole), limit), expected);
  }
}

}  // namespace
}  // namespace kestrova
