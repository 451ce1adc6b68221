/*
 * Checks the conversion of one page line into a grid row (nickname, bar, number and mail domain)
 * or into nothing. rowOfLine runs the code under test; tables of lines give the expected rows, and
 * lineToRowLiterally, a step-by-step reference, must agree on those lines and on random ones.
 * Lines are local text, where a Chinese character takes two bytes, so some cases turn on
 * characters against bytes.
 */
#include "extract/member_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "export/member_text.h"
#include "tests/support/reference_scan.h"
#include "tests/support/test_text.h"

namespace kestrova {
namespace {

using testing::L;

// The line's member as the grid's row, or nothing: the line is converted
// with the room after it that the conversion reads and writes.
std::optional<std::string> rowOfLine(std::string_view line) {
  // Zero bytes follow the line, but the view passed below ends at the line's own length, so they
  // are room and not text.
  std::string padded(line.size() + kLineOverread, '\0');
  padded.replace(0, line.size(), line);
  // The conversion gets a bare pointer and no size for its output, so the room must be enough
  // before the call.
  std::string fields(recordRoom(line.size()), '\0');
  const std::optional<MemberRecord> member = memberRecordInPlace({padded.data(), line.size()}, fields.data());
  if (!member) return std::nullopt;
  return MemberText(testing::kTestMailDomain).row(*member);
}

std::string repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

struct LineCase {
  const char* name;
  std::string line;      // local text
  // The empty string is free to mean no row, since even a row with an empty nickname holds the bar
  // and the number.
  std::string expected;  // the row, or "" for no row
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class MemberLineToRow : public ::testing::TestWithParam<LineCase> {};

TEST_P(MemberLineToRow, GivesTheRowOrNothing) {
  const std::optional<std::string> row = rowOfLine(GetParam().line);
  if (GetParam().expected.empty()) {
    // *row is read only when the expectation fails, and then row holds a value.
    EXPECT_FALSE(row) << "row: " << *row;
  } else {
    EXPECT_EQ(row, GetParam().expected);
  }
  // The reference is held to the table too, which backs its use as the measure for the random
  // lines below.
  EXPECT_EQ(testing::lineToRowLiterally(GetParam().line, testing::kTestMailDomain), row);
}

// A space splits the line when a digit 1 to 9 follows it or a digit stands before it: ab0 x123
// splits before x123, which starts with a letter, so there is no row. Other spaces in the nickname
// are dropped, and the account ends at the next space or bar. 张三 12 and 张 1234 are both seven
// bytes, yet only the second has the six characters needed. An account of 1 and 300 two-byte
// characters is cut to 255 characters, which are 509 bytes.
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

// A control character (a byte below 0x20, or 0x7F) in the number gives no
// row; in the nickname it is written as '?', a tab too. Ends are trimmed
// before either is looked at.
INSTANTIATE_TEST_SUITE_P(
    ControlCharacters, MemberLineToRow,
    ::testing::Values(
        LineCase{"CarriageReturnInNumber", "a 1\r2@evil.example\r 10000003", ""},
        LineCase{"LineFeedInNumber", "abc 12\n34", ""},
        LineCase{"TabInNumber", "abc 1234\t5", ""},
        LineCase{"NulInNumber", std::string("abc 1234\0" "5", 10), ""},
        LineCase{"EscapeInNumber", "abc 1\x1B[2J", ""},
        LineCase{"DeleteInNumber", "abc 1234\x7F", ""},
        LineCase{"ControlAfterTheNumberIsNotInIt", "abc 12345678 \x1B 9", "abc|12345678@qq.com"},
        LineCase{"ControlBeyond255CharactersIsNotInIt", "n 1" + std::string(254, '2') + "\x1Bx",
                 "n|1" + std::string(254, '2') + "@qq.com"},
        LineCase{"ControlInNumberWithoutSeparator", "123456\x1B" "789", ""},
        LineCase{"ControlInNumberInTheSecondBlock", std::string(60, 'n') + " 12345\x01" "6", ""},
        LineCase{"ControlInNicknameNumberInTheSecondBlock", "a\tb" + std::string(60, 'n') + " 12345678",
                 "a?b" + std::string(60, 'n') + "|12345678@qq.com"},
        LineCase{"TabInNickname", "a\tb 12345678", "a?b|12345678@qq.com"},
        LineCase{"EscapeSequenceInNickname", "\x1B]0;pwned\x07\x1B[2J 12345678", "]0;pwned??[2J|12345678@qq.com"},
        LineCase{"CarriageReturnInNickname", L("张\r三 12345678"), L("张?三|12345678@qq.com")},
        LineCase{"NulAndDeleteInNickname", std::string("a\0b\x7F" "c 12345678", 15), "a?b?c|12345678@qq.com"},
        LineCase{"EndsAreTrimmedButDeleteIsNoBlank", "\x1B\x7F" "abc 12345678\x01\x1F", "?abc|12345678@qq.com"}));

// The one-pass conversion gives, byte for byte, what the replacements done
// one after the other give.
TEST(MemberLineToRow, EqualsTheStepByStepConversion) {
  // The pieces join into edge cases: 0 beside other digits, 億 whose second byte has the value of a
  // bar, a lone lead byte that can take the next byte as its second, and runs of 100 digits, three
  // of which pass the 255-character cut.
  const std::vector<std::string> pieces = {" ", " ", "  ", "0", "1", "5", "9", "a", "|", "\t", "\r", "\x7F",
                                           "12345", L("张"), L("億"), L("号"), "\x81", std::string(100, '8')};
  // The standard fixes this engine's output, and % stands in place of a distribution, so the seed
  // gives the same lines on every platform and a failure can be repeated.
  std::mt19937 random(20261216);
  for (int round = 0; round < 50000; ++round) {
    std::string line;
    const int length = static_cast<int>(random() % 20);
    for (int i = 0; i < length; ++i) line += pieces[random() % pieces.size()];
    ASSERT_EQ(rowOfLine(line), testing::lineToRowLiterally(line, testing::kTestMailDomain)) << "line: " << line;
  }
}

}  // namespace
}  // namespace kestrova
