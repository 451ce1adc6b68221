/*
 * Checks the text exports built from a list of whole rows, each a nickname and an address joined
 * by '|' in code page 936. Rows go in as raw strings, so a test can also add one that has no bar.
 * The first tests split single rows. The later ones run whole lists through the one-column,
 * whole-row and CSV exports and compare the result byte for byte, line ends included. The CSV
 * tests go on to the quoting of nicknames and to how the account is taken from the address.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>

#include "export/export_text.h"
#include "extract/local_text.h"
#include "extract/member_scraper.h"

namespace kestrova {
namespace {

ResultList listOf(std::initializer_list<std::string> rows) {
  ResultList list;
  for (const std::string& row : rows) list.appendRow(row);
  return list;
}

// Takes the domain from the code under test, so the expected text follows the default domain
// whatever it is.
std::string mailOf(std::string_view account) {
  return std::string(account) + "@" + defaultMailDomain();
}

std::string local(std::string_view utf8) { return toLocal(utf8); }

// "昵称,QQ号,邮箱" in code page 936.
const std::string kCsvHeader = "\xea\xc7\xb3\xc6,QQ\xba\xc5,\xd3\xca\xcf\xe4\r\n";

// The fixtures use "東": in code page 936 its second byte has the value of '|'.
TEST(ExportFixtures, EastEndsInABarByte) { EXPECT_EQ(local("東"), "\x96|"); }

// An empty optional means the row has no such half. That differs from "", the half of a row that
// starts with its bar.
struct HalvesCase {
  const char* name;
  std::string row;
  std::optional<std::string> nickname;
  std::optional<std::string> email;
  // GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
  // struct's raw bytes.
  friend void PrintTo(const HalvesCase& c, std::ostream* out) { *out << c.name; }
};

class ExportRowHalfTest : public testing::TestWithParam<HalvesCase> {};

TEST_P(ExportRowHalfTest, SplitsAtTheFirstBarCharacter) {
  const HalvesCase& c = GetParam();
  EXPECT_EQ(rowHalf(c.row, RowHalf::Nickname), c.nickname);
  EXPECT_EQ(rowHalf(c.row, RowHalf::Email), c.email);
}

// The address "n|" + 300 ones + "@qq.com" is 307 bytes long and is cut to its first 255, so the
// domain is lost. The nickname of 300 bytes comes back whole. Each name here becomes part of a
// test name, so it must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Export, ExportRowHalfTest,
    testing::Values(
        HalvesCase{"Plain", "A|10001@qq.com", "A", "10001@qq.com"},
        HalvesCase{"EmptyNickname", "|10002@qq.com", "", "10002@qq.com"},
        HalvesCase{"SecondBarStaysInEmail", "a|b|c", "a", "b|c"},
        HalvesCase{"NoBar", "no separator here", std::nullopt, std::nullopt},
        HalvesCase{"BarByteInsideNickname", local("東方東") + "|10003@qq.com",
                   local("東方東"), "10003@qq.com"},
        HalvesCase{"OnlyBarByteIsInsideACharacter", local("東") + "10004@qq.com",
                   std::nullopt, std::nullopt},
        HalvesCase{"LongEmailCutTo255Bytes", "n|" + std::string(300, '1') + "@qq.com", "n",
                   std::string(255, '1')},
        HalvesCase{"LongNicknameKept", std::string(300, 'n') + "|1@qq.com",
                   std::string(300, 'n'), "1@qq.com"}),
    [](const testing::TestParamInfo<HalvesCase>& row) { return row.param.name; });

TEST(ExportHalves, ThreeRowsGiveOneLineEachByteForByte) {
  const ResultList list = listOf({"A|10001@qq.com", "|10002@qq.com", "C|10003@qq.com"});
  EXPECT_EQ(exportHalves(list, RowHalf::Email),
            "10001@qq.com\r\n10002@qq.com\r\n10003@qq.com\r\n");
  EXPECT_EQ(exportHalves(list, RowHalf::Nickname), "A\r\n\r\nC\r\n");
}

TEST(ExportHalves, RowWithoutBarGivesNoLineButCountsAsAWholeRow) {
  const ResultList list = listOf({"A|1@qq.com", "stray", "B|2@qq.com"});
  EXPECT_EQ(exportHalves(list, RowHalf::Email), "1@qq.com\r\n2@qq.com\r\n");
  EXPECT_EQ(exportHalves(list, RowHalf::Nickname), "A\r\nB\r\n");
  EXPECT_EQ(exportText(list, ExportFormat::Rows), "A|1@qq.com\r\nstray\r\nB|2@qq.com\r\n");
}

TEST(ExportHalves, EmptyListGivesEmptyFiles) {
  const ResultList list;
  EXPECT_EQ(exportHalves(list, RowHalf::Email), "");
  EXPECT_EQ(exportText(list, ExportFormat::Rows), "");
  EXPECT_EQ(exportCsv(list), kCsvHeader);
}

// The row without a bar is left out here too, and the empty nickname becomes an empty first field.
TEST(ExportCsv, HeaderThenNicknameAccountAndAddressPerRow) {
  const std::string nickname = toLocal(std::string_view("张三"));
  const std::string bar = "|";
  const ResultList list = listOf({nickname + bar + mailOf("10001"), "stray", bar + mailOf("20002")});
  EXPECT_EQ(exportCsv(list), kCsvHeader + nickname + ",10001," + mailOf("10001") + "\r\n" +
                                 ",20002," + mailOf("20002") + "\r\n");
}

struct CsvNicknameCase {
  const char* name;
  std::string nickname;
  std::string field;
  friend void PrintTo(const CsvNicknameCase& c, std::ostream* out) { *out << c.name; }
};

class ExportCsvNicknameTest : public testing::TestWithParam<CsvNicknameCase> {};

// The account and address are the same in each case, so a mismatch can come only from the nickname
// field.
TEST_P(ExportCsvNicknameTest, IsQuotedAndGuardedAgainstFormulas) {
  const CsvNicknameCase& c = GetParam();
  const ResultList list = listOf({c.nickname + "|" + mailOf("10001")});
  EXPECT_EQ(exportCsv(list), kCsvHeader + c.field + ",10001," + mailOf("10001") + "\r\n");
}

// The apostrophe goes in before the quoting: "=SUM(A1,B1)" becomes "'=SUM(A1,B1)", and its comma
// then puts quotes around the whole. A tab is guarded but needs no quotes. A leading apostrophe
// gets a second one, which keeps the nickname "'=1+1" distinct from a guarded "=1+1".
INSTANTIATE_TEST_SUITE_P(
    Export, ExportCsvNicknameTest,
    testing::Values(CsvNicknameCase{"Plain", "Tom", "Tom"},
                    CsvNicknameCase{"BarByteCharacter", local("東"), local("東")},
                    CsvNicknameCase{"Comma", "a,b", "\"a,b\""},
                    CsvNicknameCase{"Quote", "say \"hi\"", "\"say \"\"hi\"\"\""},
                    CsvNicknameCase{"LineFeed", "a\nb", "\"a\nb\""},
                    CsvNicknameCase{"Equals", "=1+1", "'=1+1"},
                    CsvNicknameCase{"Plus", "+86", "'+86"},
                    CsvNicknameCase{"Minus", "-x", "'-x"},
                    CsvNicknameCase{"At", "@home", "'@home"},
                    CsvNicknameCase{"Tab", "\tx", "'\tx"},
                    CsvNicknameCase{"CarriageReturnGuardedInsideQuotes", "\rx", "\"'\rx\""},
                    CsvNicknameCase{"Apostrophe", "'=1+1", "''=1+1"},
                    CsvNicknameCase{"ApostropheAlone", "'", "''"},
                    CsvNicknameCase{"FormulaWithComma", "=SUM(A1,B1)", "\"'=SUM(A1,B1)\""},
                    CsvNicknameCase{"SignInsideIsHarmless", "a-b=c", "a-b=c"}),
    [](const testing::TestParamInfo<CsvNicknameCase>& row) { return row.param.name; });

// The account column is the address up to its last '@' character, whatever
// domain the row was made with: an '@' byte inside the account (a
// character's second byte, or the page's own '@') stays in it, and so does
// one of the page's own when the address is cut before its domain.
TEST(ExportCsv, AccountIsTheAddressWithoutItsDomain) {
  // An address cut at 255 bytes inside an account of "丂" characters, whose
  // second byte has the value of '@': no '@' character is left in it.
  std::string longAccount = "1";
  // This makes 1 + 130 * 2 = 261 bytes. The cut at 255 keeps the "1" and 127 whole characters (1 +
  // 254), so the leading "1" is what stops it from splitting a character.
  for (int i = 0; i < 130; ++i) longAccount += local("丂");
  const struct {
    std::string email;      // in the row
    std::string account;    // the account column
    std::string written;    // the e-mail column
  } cases[] = {
      {"10001@example.test", "10001", "10001@example.test"},
      {local("2号@x") + "@qq.com", local("2号@x"), local("2号@x") + "@qq.com"},
      {local("丂") + "@qq.com", local("丂"), local("丂") + "@qq.com"},  // "\x81@": a second byte of '@'
      {"10001", "10001", "10001"},
      {longAccount + "@qq.com", longAccount.substr(0, 255), longAccount.substr(0, 255)},
  };
  // The "n|" in front makes each address pass through the row split, and its cut to 255 bytes,
  // before the account is taken from it.
  for (const auto& c : cases) {
    EXPECT_EQ(exportCsv(listOf({"n|" + c.email})), kCsvHeader + "n," + c.account + "," + c.written + "\r\n")
        << c.email;
  }
}

}  // namespace
}  // namespace kestrova
