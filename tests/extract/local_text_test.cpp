#include "local_text.h"

#include <gtest/gtest.h>

#include "test_text.h"

namespace kestrova {
namespace {

using testing::L;

TEST(LocalText, ConvertsToCodePage936) {
  EXPECT_EQ(L("张三"), "\xD5\xC5\xC8\xFD");
  EXPECT_EQ(toLocal(std::u16string_view(u"张三 ab")), "\xD5\xC5\xC8\xFD ab");
  EXPECT_EQ(L("億"), "\x83\x7C");  // a second byte with the value of '|'
}

TEST(LocalText, UnmappableCharacterBecomesOneQuestionMark) {
  EXPECT_EQ(L("a😀b"), "a?b");                                   // surrogate pair: one '?'
  EXPECT_EQ(toLocal(std::u16string_view(u"a\xD800" u"b")), "a?b");  // lone high surrogate
  EXPECT_EQ(toLocal(std::u16string_view(u"a\xDC00")), "a?");        // lone low surrogate
  EXPECT_EQ(L("x\u20A9y"), "x?y");                                  // won sign: not in GBK
  EXPECT_EQ(L("\xFF\xFE"), "??");                                   // ill-formed UTF-8
}

TEST(LocalText, RoundTripsThroughUtf16) {
  const std::string local = L("张三 億|Tom 12345\t€");
  EXPECT_EQ(toLocal(localToUtf16(local)), local);
  EXPECT_EQ(localToUtf8(local), "张三 億|Tom 12345\t€");
  EXPECT_EQ(std::string(1, '\0') + "a", toLocal(localToUtf16(std::string(1, '\0') + "a")));
}

TEST(LocalText, WalksCharactersNotBytes) {
  const std::string text = L("億|a張");
  EXPECT_EQ(charCount(text), 4u);
  EXPECT_EQ(findChar(text, '|'), 2u);  // not 1, the second byte of 億
  EXPECT_EQ(findChar(L("億億"), '|'), std::string::npos);
  EXPECT_EQ(charCount("\x81"), 1u);  // a lead byte at the end stands alone
}

TEST(LocalText, TrimRemovesControlsAndSpacesAtBothEnds) {
  EXPECT_EQ(trim(" \t\r\n\x01 a b \x1F "), "a b");
  EXPECT_EQ(trim(std::string("\0 \x20", 3)), "");
  EXPECT_EQ(trim("\x81\x40"), "\x81\x40");
}

struct PositionCase {
  const char* needle;
  const char* text;
  std::size_t expected;
};

class PositionOf : public ::testing::TestWithParam<PositionCase> {};

TEST_P(PositionOf, IsOneBasedAndZeroWhenAbsentOrEmpty) {
  EXPECT_EQ(positionOf(std::string_view(GetParam().needle), std::string_view(GetParam().text)),
            GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PositionOf,
                         ::testing::Values(PositionCase{"a", "abc", 1}, PositionCase{"c", "abc", 3},
                                           PositionCase{"bc", "abcbc", 2}, PositionCase{"x", "abc", 0},
                                           PositionCase{"", "abc", 0}, PositionCase{"a", "", 0},
                                           PositionCase{"", "", 0}));

TEST(LocalText, PositionOfCountsUtf16UnitsOnUtf16Text) {
  EXPECT_EQ(positionOf(std::u16string_view(u"|"), std::u16string_view(u"張三|x")), 3u);
  EXPECT_EQ(positionOf(std::string_view("|"), std::string_view(L("張三|x"))), 5u);
}

struct CopyCase {
  long long start;
  long long count;
  const char* expected;
};

class Copy : public ::testing::TestWithParam<CopyCase> {};

TEST_P(Copy, ClampsStartAndCount) {
  EXPECT_EQ(copy(std::string_view("abcdef"), GetParam().start, GetParam().count), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Copy,
                         ::testing::Values(CopyCase{1, 3, "abc"}, CopyCase{3, 2, "cd"},
                                           CopyCase{0, 2, "ab"}, CopyCase{-5, 1, "a"},
                                           CopyCase{4, 100, "def"}, CopyCase{6, 1, "f"},
                                           CopyCase{7, 1, ""}, CopyCase{2, 0, ""},
                                           CopyCase{2, -1, ""}));

TEST(LocalText, CopyOnUtf16CountsUnits) {
  EXPECT_EQ(copy(std::u16string_view(u"張三李四"), 2, 2), u"三李");
}

}  // namespace
}  // namespace kestrova
