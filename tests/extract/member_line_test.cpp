#include "member_line.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "test_text.h"

namespace kestrova {
namespace {

using testing::L;

std::string repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

struct LineCase {
  const char* name;
  std::string line;      // local text
  std::string expected;  // the row, or "" for no row
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class MemberLineToRow : public ::testing::TestWithParam<LineCase> {};

TEST_P(MemberLineToRow, GivesTheRowOrNothing) {
  std::string row;
  const bool made = memberLineToRow(GetParam().line, "qq.com", row);
  if (GetParam().expected.empty()) {
    EXPECT_FALSE(made) << "row: " << row;
  } else {
    ASSERT_TRUE(made);
    EXPECT_EQ(row, GetParam().expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, MemberLineToRow,
    ::testing::Values(
        LineCase{"NicknameAndNumber", L("张三 12345678"), L("张三|12345678@qq.com")},
        LineCase{"TwoSpaces", L("张三  12345678"), L("张三|12345678@qq.com")},
        LineCase{"InnerSpacesAndTrailingField", L("Li Lei 12345678 2009"), L("LiLei|12345678@qq.com")},
        LineCase{"FirstNumberIsTaken", L("王五 888888 12345678"), L("王五|888888@qq.com")},
        LineCase{"DigitInNicknameSplitsIt", L("小明 2号 12345678"), L("小明|2号@qq.com")},
        LineCase{"AccountBeginsWithLetter", L("Tom2 Lee 12345678"), ""},
        LineCase{"BarInNickname", L("a|b 12345678"), ""},
        LineCase{"NumberAloneHasEmptyNickname", L("123456"), L("|123456@qq.com")},
        LineCase{"FiveCharacters", L("12345"), ""},
        LineCase{"SpaceBeforeZeroIsNoSeparator", L("张三 01234567"), ""},
        LineCase{"TabIsNoSeparator", L("张三\t12345678"), ""},
        LineCase{"FiveCharactersSevenBytes", L("张三 12"), ""},
        LineCase{"SixCharactersOneChinese", L("张 1234"), L("张|1234@qq.com")},
        LineCase{"ThreeChineseCharacters", L("张三丰"), ""},
        LineCase{"TrimmedFirst", L(" \t 张三 12345678 \r"), L("张三|12345678@qq.com")},
        LineCase{"AccountMayHoldAnything", L("张三 1abc张"), L("张三|1abc张@qq.com")},
        LineCase{"SeparatorAfterDigitLeadsToLetter", L("ab0 x123"), ""},
        LineCase{"SecondByteBarInNickname", L("億 12345678"), L("億|12345678@qq.com")},
        LineCase{"SecondByteBarInAccount", L("a 1億2|x"), L("a|1億2@qq.com")},
        LineCase{"EmptyLine", "", ""},
        LineCase{"AccountCutTo255Characters", "nick " + std::string(300, '7'),
                 "nick|" + std::string(255, '7') + "@qq.com"},
        LineCase{"AccountCutCountsCharacters", "nick 1" + repeat(L("張"), 300),
                 "nick|1" + repeat(L("張"), 254) + "@qq.com"}));

// The twenty replace-alls done literally, one after the other: the reference
// the one-pass separator insertion must match byte for byte.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    if (text.substr(pos, from.size()) == from) {
      out.append(to);
      pos += from.size();
    } else {
      const std::size_t length = charLength(text, pos);
      out.append(text.substr(pos, length));
      pos += length;
    }
  }
  return out;
}

std::string twentyReplacements(std::string text) {
  for (char d = '1'; d <= '9'; ++d) text = replaceAll(text, std::string{' ', d}, std::string{'|', d});
  for (char d = '0'; d <= '9'; ++d) text = replaceAll(text, std::string{d, ' '}, std::string{d, '|'});
  return replaceAll(text, " ", "");
}

TEST(InsertSeparators, EqualsTwentySequentialReplaceAlls) {
  const std::vector<std::string> pieces = {" ", " ", "  ", "0", "1", "5", "9", "a", "|", "\t",
                                           L("张"), L("億"), L("号"), "\x81"};
  std::mt19937 random(20261216);
  std::string separated;
  for (int round = 0; round < 20000; ++round) {
    std::string line;
    const int length = static_cast<int>(random() % 16);
    for (int i = 0; i < length; ++i) line += pieces[random() % pieces.size()];
    insertSeparators(line, separated);
    ASSERT_EQ(separated, twentyReplacements(line)) << "line: " << line;
  }
}

}  // namespace
}  // namespace kestrova
