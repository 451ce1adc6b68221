#include "local_text.h"

#include <gtest/gtest.h>
#include <unicode/ustring.h>

#include <random>

#include "test_text.h"

namespace kestrova {
namespace {

using testing::L;

// UTF-16 to UTF-8 by ICU, the input of the UTF-8 conversion tests.
std::string utf16ToUtf8(const std::u16string& utf16) {
  std::string utf8(utf16.size() * 3, '\0');
  int32_t written = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8(utf8.data(), static_cast<int32_t>(utf8.size()), &written, utf16.data(),
              static_cast<int32_t>(utf16.size()), &status);
  EXPECT_TRUE(U_SUCCESS(status));
  utf8.resize(static_cast<std::size_t>(written));
  return utf8;
}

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
  // Default-ignorable characters are no exception: soft hyphen, zero-width
  // joiner, zero-width no-break space.
  EXPECT_EQ(L("a\u00ADb\u200Dc\uFEFFd"), "a?b?c?d");
  EXPECT_EQ(toLocal(std::u16string_view(u"a\u00ADb\u200Dc\uFEFFd")), "a?b?c?d");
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

// UTF-8 goes to local text without a UTF-16 copy, by a table taken from ICU;
// the result must be what ICU's two steps give, for every input.
TEST(Utf8ToLocal, ConvertsEveryCodePointAsIcuDoes) {
  for (char32_t first = 0; first <= 0x10FFFF; first += 0x100) {
    std::u16string utf16;
    for (char32_t cp = first; cp < first + 0x100; ++cp) {
      if (cp >= 0xD800 && cp <= 0xDFFF) continue;
      if (cp > 0xFFFF) {
        utf16.push_back(static_cast<char16_t>(0xD7C0 + (cp >> 10)));
        utf16.push_back(static_cast<char16_t>(0xDC00 | (cp & 0x3FF)));
      } else {
        utf16.push_back(static_cast<char16_t>(cp));
      }
    }
    const std::string utf8 = utf16ToUtf8(utf16);
    ASSERT_EQ(toLocal(utf8), toLocal(std::u16string_view(utf16))) << "from U+" << std::hex << static_cast<unsigned>(first);
  }
}

TEST(Utf8ToLocal, ConvertsAnyBytesAsIcuDoes) {
  std::mt19937 random(936);
  for (int round = 0; round < 30000; ++round) {
    // Now and then a text longer than one block of the conversion.
    const std::size_t pieces = round % 1000 == 0 ? 40000 : random() % 24;
    const std::string bytes = testing::randomUtf8ish(random, pieces);
    const std::u16string utf16 = utf8ToUtf16(bytes);
    std::string local;
    const std::size_t illFormed = appendUtf8AsLocal(bytes, Utf8Text::Plain, local);
    ASSERT_EQ(local, toLocal(std::u16string_view(utf16))) << "bytes: " << bytes;
    ASSERT_EQ(illFormed == 0, strictUtf8ToUtf16(bytes).has_value()) << "bytes: " << bytes;
  }
}

TEST(Utf8ToLocal, AppendsToWhatIsThere) {
  std::string out = "x";
  EXPECT_EQ(appendUtf8AsLocal("张\xFF", Utf8Text::Plain, out), 1u);
  EXPECT_EQ(out, "x\xD5\xC5?");
}

TEST(LocalText, CopyOnUtf16CountsUnits) {
  EXPECT_EQ(copy(std::u16string_view(u"張三李四"), 2, 2), u"三李");
}

}  // namespace
}  // namespace kestrova
