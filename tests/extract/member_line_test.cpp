#include "extract/member_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/support/test_text.h"

namespace kestrova {
namespace {

using testing::charCount;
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

// The conversion done literally, step by step, with twenty replace-alls one
// after the other: the reference the one-pass conversion must match byte for
// byte.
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

// Character positions are 1-based, as in the rules the reference follows.
std::string copyCharacters(std::string_view text, std::size_t start, std::size_t count) {
  std::size_t pos = 0;
  for (std::size_t i = 1; i < start && pos < text.size(); ++i) pos += charLength(text, pos);
  std::size_t end = pos;
  for (std::size_t i = 0; i < count && end < text.size(); ++i) end += charLength(text, end);
  return std::string(text.substr(pos, end - pos));
}

std::size_t characterPositionOfBar(std::string_view text) {
  std::size_t position = 1;
  for (std::size_t pos = 0; pos < text.size(); pos += charLength(text, pos), ++position) {
    if (text[pos] == '|') return position;
  }
  return 0;
}

std::optional<std::string> referenceLineToRow(std::string_view line) {
  std::string text(trim(line));
  if (charCount(text) <= 5) return std::nullopt;
  for (char d = '1'; d <= '9'; ++d) text = replaceAll(text, std::string{' ', d}, std::string{'|', d});
  for (char d = '0'; d <= '9'; ++d) text = replaceAll(text, std::string{d, ' '}, std::string{d, '|'});
  text = replaceAll(text, " ", "");
  const std::size_t p = characterPositionOfBar(text);
  std::string account = copyCharacters(text, p + 1, 255);
  if (const std::size_t bar = characterPositionOfBar(account); bar != 0) {
    account = copyCharacters(account, 1, bar - 1);
  }
  const std::string email = account + "@qq.com";
  const std::string nickname = p <= 1 ? "" : copyCharacters(text, 1, p - 1);
  if (email[0] < '1' || email[0] > '9') return std::nullopt;
  return nickname + "|" + email;
}

TEST(MemberLineToRow, EqualsTheStepByStepConversion) {
  const std::vector<std::string> pieces = {" ", " ", "  ", "0", "1", "5", "9", "a", "|", "\t", "12345",
                                           L("张"), L("億"), L("号"), "\x81", std::string(100, '8')};
  std::mt19937 random(20261216);
  std::string row;
  for (int round = 0; round < 50000; ++round) {
    std::string line;
    const int length = static_cast<int>(random() % 20);
    for (int i = 0; i < length; ++i) line += pieces[random() % pieces.size()];
    const std::optional<std::string> expected = referenceLineToRow(line);
    const bool made = memberLineToRow(line, "qq.com", row);
    ASSERT_EQ(made, expected.has_value()) << "line: " << line;
    if (made) {
      ASSERT_EQ(row, *expected) << "line: " << line;
    }
  }
}

}  // namespace
}  // namespace kestrova
