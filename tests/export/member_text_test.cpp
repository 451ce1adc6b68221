#include "export/member_text.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "export/export_text.h"
#include "extract/local_text.h"

namespace kestrova {
namespace {

using Member = std::pair<std::string, std::string>;  // nickname, number

const MemberText kText("qq.com");

ResultList listOf(std::initializer_list<Member> members) {
  ResultList list;
  for (const Member& member : members) list.appendRecord({member.first, member.second});
  return list;
}

std::string lineOf(const Member& member, ExportFormat format, const MemberText& text = kText) {
  std::string line;
  text.appendLine(line, {member.first, member.second}, format);
  return line;
}

std::string local(std::string_view utf8) { return toLocal(utf8); }

// "昵称,QQ号,邮箱" in code page 936.
const std::string kCsvHeader = "\xea\xc7\xb3\xc6,QQ\xba\xc5,\xd3\xca\xcf\xe4\r\n";

// The fixtures use "東": in code page 936 its second byte has the value of '|'.
TEST(ExportFixtures, EastEndsInABarByte) { EXPECT_EQ(local("東"), "\x96|"); }

TEST(MemberText, ThreeMembersGiveOneLineEachByteForByte) {
  const ResultList list = listOf({{"A", "10001"}, {"", "10002"}, {"C", "10003"}});
  EXPECT_EQ(exportText(list, ExportFormat::Emails, kText), "10001@qq.com\r\n10002@qq.com\r\n10003@qq.com\r\n");
  EXPECT_EQ(exportText(list, ExportFormat::Nicknames, kText), "A\r\n\r\nC\r\n");
  EXPECT_EQ(exportText(list, ExportFormat::Rows, kText), "A|10001@qq.com\r\n|10002@qq.com\r\nC|10003@qq.com\r\n");
  EXPECT_EQ(exportText(list, ExportFormat::Csv, kText),
            kCsvHeader + "A,10001,10001@qq.com\r\n,10002,10002@qq.com\r\nC,10003,10003@qq.com\r\n");
}

TEST(MemberText, EmptyListGivesEmptyFiles) {
  const ResultList list;
  EXPECT_EQ(exportText(list, ExportFormat::Emails, kText), "");
  EXPECT_EQ(exportText(list, ExportFormat::Rows, kText), "");
  EXPECT_EQ(exportText(list, ExportFormat::Csv, kText), kCsvHeader);
}

// The domain is the one the formatter is given, added to every address.
TEST(MemberText, AddsTheDomainItIsGiven) {
  const MemberText other("example.test");
  EXPECT_EQ(other.row({local("张三"), "12345678"}), local("张三") + "|12345678@example.test");
  EXPECT_EQ(lineOf({"a", "1"}, ExportFormat::Emails, other), "1@example.test\r\n");
  EXPECT_EQ(lineOf({"a", "1"}, ExportFormat::Csv, other), "a,1,1@example.test\r\n");
}

// Second bytes of '|' stay in the nickname; the e-mail address alone is cut
// to 255 bytes, the row and the nickname never.
TEST(MemberText, WritesTheFieldsAsTheyStand) {
  EXPECT_EQ(lineOf({local("東方東"), "10003"}, ExportFormat::Nicknames), local("東方東") + "\r\n");
  EXPECT_EQ(lineOf({local("東方東"), "10003"}, ExportFormat::Emails), "10003@qq.com\r\n");
  const std::string number = "1" + std::string(299, '2');
  EXPECT_EQ(lineOf({"n", number}, ExportFormat::Emails), number.substr(0, 255) + "\r\n");
  EXPECT_EQ(lineOf({"n", "1" + std::string(250, '2')}, ExportFormat::Emails),
            "1" + std::string(250, '2') + "@qq.\r\n");
  EXPECT_EQ(lineOf({"n", number}, ExportFormat::Rows), "n|" + number + "@qq.com\r\n");
  EXPECT_EQ(lineOf({std::string(300, 'n'), "1"}, ExportFormat::Nicknames), std::string(300, 'n') + "\r\n");
}

// Every control character of a nickname, whichever source gave it, is '?' in
// the grid's row and in every export; every other byte stays.
TEST(MemberText, WritesEachControlCharacterOfANicknameAsAQuestionMark) {
  const Member member{std::string("\x1B]0;pwned\x07\x1B[2J a\tb\r\nc") + '\0' + "d\x7F" "e", "12345678"};
  const std::string shown = "?]0;pwned??[2J a?b??c?d?e";
  EXPECT_EQ(kText.row({member.first, member.second}), shown + "|12345678@qq.com");
  EXPECT_EQ(lineOf(member, ExportFormat::Nicknames), shown + "\r\n");
  EXPECT_EQ(lineOf(member, ExportFormat::Rows), shown + "|12345678@qq.com\r\n");
  EXPECT_EQ(lineOf(member, ExportFormat::Csv), shown + ",12345678,12345678@qq.com\r\n");
  std::string room;
  EXPECT_EQ(kText.cells({member.first, member.second}, room).nickname, shown);
  EXPECT_EQ(shownNickname(local("東\x01"), room), local("東?"));
  EXPECT_EQ(shownNickname(local("東 é"), room), local("東 é"));
}

struct CsvNicknameCase {
  const char* name;
  std::string nickname;
  std::string field;
  friend void PrintTo(const CsvNicknameCase& c, std::ostream* out) { *out << c.name; }
};

class ExportCsvNicknameTest : public testing::TestWithParam<CsvNicknameCase> {};

TEST_P(ExportCsvNicknameTest, IsQuotedAndGuardedAgainstFormulas) {
  const CsvNicknameCase& c = GetParam();
  EXPECT_EQ(lineOf({c.nickname, "10001"}, ExportFormat::Csv), c.field + ",10001,10001@qq.com\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Export, ExportCsvNicknameTest,
    testing::Values(CsvNicknameCase{"Plain", "Tom", "Tom"},
                    CsvNicknameCase{"BarByteCharacter", local("東"), local("東")},
                    CsvNicknameCase{"Comma", "a,b", "\"a,b\""},
                    CsvNicknameCase{"Quote", "say \"hi\"", "\"say \"\"hi\"\"\""},
                    CsvNicknameCase{"LineFeedIsAQuestionMark", "a\nb", "a?b"},
                    CsvNicknameCase{"Equals", "=1+1", "'=1+1"},
                    CsvNicknameCase{"Plus", "+86", "'+86"},
                    CsvNicknameCase{"Minus", "-x", "'-x"},
                    CsvNicknameCase{"At", "@home", "'@home"},
                    CsvNicknameCase{"TabIsAQuestionMark", "\tx", "?x"},
                    CsvNicknameCase{"CarriageReturnIsAQuestionMark", "\rx", "?x"},
                    CsvNicknameCase{"Apostrophe", "'=1+1", "''=1+1"},
                    CsvNicknameCase{"ApostropheAlone", "'", "''"},
                    CsvNicknameCase{"FormulaWithComma", "=SUM(A1,B1)", "\"'=SUM(A1,B1)\""},
                    CsvNicknameCase{"SignInsideIsHarmless", "a-b=c", "a-b=c"}),
    [](const testing::TestParamInfo<CsvNicknameCase>& row) { return row.param.name; });

// The account column is the e-mail address as written (cut to 255 bytes) up
// to its last '@' character: an '@' byte inside the number (a character's
// second byte, or the page's own '@') stays in it, and so does one of the
// page's own when the address is cut before its domain.
TEST(MemberText, AccountIsTheAddressWithoutItsDomain) {
  // An address cut at 255 bytes inside a number of "丂" characters, whose
  // second byte has the value of '@': no '@' character is left in it.
  std::string longNumber = "1";
  for (int i = 0; i < 130; ++i) longNumber += local("丂");
  const struct {
    std::string number;
    std::string account;  // the account column
    std::string written;  // the e-mail column
  } cases[] = {
      {"10001", "10001", "10001@qq.com"},
      {local("2号@x"), local("2号@x"), local("2号@x") + "@qq.com"},
      {"1" + local("丂"), "1" + local("丂"), "1" + local("丂") + "@qq.com"},  // "\x81@": a second byte of '@'
      {longNumber, longNumber.substr(0, 255), longNumber.substr(0, 255)},
      {"1@" + std::string(300, '2'), "1", "1@" + std::string(253, '2')},
      {std::string(254, '3'), std::string(254, '3'), std::string(254, '3') + "@"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lineOf({"n", c.number}, ExportFormat::Csv), "n," + c.account + "," + c.written + "\r\n") << c.number;
    std::string room;
    const MemberText::Cells cells = kText.cells({"n", c.number}, room);
    EXPECT_EQ(cells.account, c.account) << c.number;
    EXPECT_EQ(cells.email, c.written) << c.number;
  }
}

}  // namespace
}  // namespace kestrova
