#include "page_text.h"

#include <gtest/gtest.h>

#include <random>

#include "icu_reference.h"
#include "local_text.h"
#include "test_text.h"

namespace kestrova {
namespace {

using testing::L;

struct ConversionCase {
  const char* name;
  std::u16string pageText;
  std::string expected;  // local text
};

void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

class PageTextToLocal : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(PageTextToLocal, ConvertsLikeTheCapture) {
  EXPECT_EQ(pageTextToLocal(GetParam().pageText), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PageTextToLocal,
    ::testing::Values(ConversionCase{"LfBecomesCrLf", u"a\nb\n", "a\r\nb\r\n"},
                      ConversionCase{"CrLfStays", u"a\r\nb", "a\r\nb"},
                      ConversionCase{"LoneCrStays", u"a\rb", "a\rb"},
                      ConversionCase{"CrCrLf", u"a\r\r\nb", "a\r\r\nb"},
                      ConversionCase{"LeadingLf", u"\nx", "\r\nx"},
                      ConversionCase{"NoBreakSpaceBecomesSpace", u"张三\u00A012345678", L("张三 12345678")},
                      ConversionCase{"UnmappableBecomesQuestionMark", u"小\U0001F600明 1", L("小?明 1")},
                      ConversionCase{"LoneSurrogate", u"a\xD83D" u"b", "a?b"},
                      ConversionCase{"SecondByteBar", u"億 1", "\x83\x7C 1"},
                      ConversionCase{"Empty", u"", ""}));

TEST(PageFileToLocal, ReadsUtf8WithOrWithoutBomAndCodePage936Otherwise) {
  EXPECT_EQ(pageFileToLocal("\xEF\xBB\xBF张三"), L("张三"));
  EXPECT_EQ(pageFileToLocal("张三"), L("张三"));
  EXPECT_EQ(pageFileToLocal("\xD5\xC5\xC8\xFD 1\n"), L("张三 1\r\n"));  // code page 936 bytes
  EXPECT_EQ(pageFileToLocal(""), "");
}

// A saved page file goes straight from UTF-8 to local text; it must come out
// as the two steps through UTF-16 leave it, for any bytes, code page 936
// files (no UTF-8) included.
TEST(PageFileToLocal, EqualsDecodingAndConvertingTheText) {
  std::mt19937 random(1216);
  for (int round = 0; round < 20000; ++round) {
    const std::size_t pieces = round % 1000 == 0 ? 40000 : random() % 24;
    std::string bytes = testing::randomUtf8ish(random, pieces);
    if (round % 3 == 0) bytes.insert(0, "\xEF\xBB\xBF");
    ASSERT_EQ(pageFileToLocal(bytes), pageTextToLocal(testing::decodePageFile(bytes))) << "bytes: " << bytes;

    std::string local;
    appendUtf8AsLocal(bytes, TextKind::PageText, local);
    ASSERT_EQ(local, pageTextToLocal(testing::utf8ToUtf16(bytes))) << "bytes: " << bytes;
  }
  // A byte-order mark further in is U+FEFF, which the code page cannot hold.
  EXPECT_EQ(pageFileToLocal("\n\xEF\xBB\xBF\xC2\xA0\r\n\r\r\n"), "\r\n? \r\n\r\r\n");
  EXPECT_EQ(pageFileToLocal(L("张三\n")), L("张三\r\n"));  // code page 936 as it stands
}

}  // namespace
}  // namespace kestrova

namespace kestrova {
namespace {

// Long texts are converted a slice at a time; nothing may change at the seams.
TEST(PageTextToLocal, LongTextConvertsTheSameAcrossSlices) {
  for (const std::size_t before : {32766u, 32767u, 32768u, 65535u}) {
    const std::u16string text = std::u16string(before, u'a') + u"\U0001F600\r\n張\n";
    EXPECT_EQ(pageTextToLocal(text), std::string(before, 'a') + "?\r\n" + testing::L("張") + "\r\n")
        << "before: " << before;
  }
}

}  // namespace
}  // namespace kestrova
