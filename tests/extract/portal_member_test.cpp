/*
 * Checks how members read from the portal become records and rows of the result list. Single
 * nicknames and numbers go through memberRecordOf, which gives no record when the number is
 * refused. A nickname comes back as local text, with blanks trimmed at both ends, '|' and
 * unmappable characters turned into '?', and its length held to kNicknameLimit bytes. The later
 * tests hand whole members to appendPortalMembers and compare lists through rowsOf, so the stored
 * fields and the formatter are judged together.
 */
#include "extract/portal/portal_member.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "export/member_text.h"
#include "extract/member_scraper.h"
#include "extract/result_list.h"
#include "tests/support/test_text.h"

namespace kestrova {
namespace {

using testing::L;

// The grid's rows of a list.
std::vector<std::string> rowsOf(const ResultList& results) {
  const MemberText text("qq.com");
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < results.resultCount(); ++i) rows.push_back(text.row(results.recordAt(i)));
  return rows;
}

struct NicknameCase {
  const char* name;
  std::u16string nickname;
  std::string expected;  // local text
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name where it would
// otherwise dump the struct's bytes.
void PrintTo(const NicknameCase& c, std::ostream* os) { *os << c.name; }

class PortalNickname : public ::testing::TestWithParam<NicknameCase> {};

TEST_P(PortalNickname, BecomesTheRecordsNickname) {
  const std::optional<PortalMemberRecord> fields = memberRecordOf({GetParam().nickname, u"12345678"});
  // Must be an ASSERT: the lines below dereference the optional, which is undefined when it is
  // empty.
  ASSERT_TRUE(fields);
  EXPECT_EQ(fields->nickname, GetParam().expected);
  EXPECT_EQ(fields->number, "12345678");
}

// A '|' counts as a character, not as a byte: in "億|" the first 0x7C is the second byte of 億 and
// stays, while the real bar after it becomes '?', giving 83 7C 3F.
INSTANTIATE_TEST_SUITE_P(
    Nicknames, PortalNickname,
    ::testing::Values(
        NicknameCase{"Chinese", u"张三", "\xD5\xC5\xC8\xFD"},
        NicknameCase{"Empty", u"", ""},
        NicknameCase{"BlanksOnly", u" \u00A0\t ", ""},
        NicknameCase{"InnerSpacesStay", u"Li Lei", "Li Lei"},
        NicknameCase{"NoBreakSpaceReadsAsSpace", u"Li\u00A0\u00A0Lei", "Li  Lei"},
        NicknameCase{"BlanksAtTheEndsGo", u"\u00A0 \r\n张三\t \u00A0", L("张三")},
        NicknameCase{"CommaAndQuotesStay", u"a,b \"c\" 'd' <e>&", "a,b \"c\" 'd' <e>&"},
        NicknameCase{"BarBecomesQuestionMark", u"a|b||", "a?b??"},
        NicknameCase{"TrailByteOfBarValueIsKept", u"億|", "\x83\x7C?"},
        NicknameCase{"EmojiBecomesOneQuestionMark", u"a😀b\U0001F44D", "a?b?"},
        NicknameCase{"LoneSurrogateBecomesQuestionMark", std::u16string(u"a") + char16_t(0xD800) + u"b", "a?b"},
        NicknameCase{"InnerLineBreaksAndControlsStay", u"a\r\nb\tc\x01" u"d", "a\r\nb\tc\x01" "d"},
        NicknameCase{"FullWidthBarStays", u"a｜b", L("a｜b")}));

TEST(PortalNickname, LongOneIsCutAtACharactersEnd) {
  // 2,049 two-byte characters after one ASCII byte: the 4,096-byte cut would
  // fall inside the 2,048th, which is left out whole.
  std::u16string nickname(2049, u'张');
  // The single byte in front makes the character boundaries odd; without it 2,048 characters would
  // fill 4,096 bytes exactly and nothing would straddle the cut.
  nickname.insert(nickname.begin(), u'a');
  const std::optional<PortalMemberRecord> fields = memberRecordOf({nickname, u"12345678"});
  ASSERT_TRUE(fields);
  std::string expected = "a";
  for (int i = 0; i < 2047; ++i) expected += L("张");
  EXPECT_EQ(fields->nickname, expected);
  // 1 + 2047 * 2 = 4095, one byte short of the limit.
  EXPECT_EQ(fields->nickname.size(), kNicknameLimit - 1);

  // One-byte characters can end exactly at the limit, so here the full kNicknameLimit bytes are
  // kept.
  const std::optional<PortalMemberRecord> ascii = memberRecordOf({std::u16string(5000, u'x'), u"12345678"});
  ASSERT_TRUE(ascii);
  EXPECT_EQ(ascii->nickname, std::string(kNicknameLimit, 'x'));
}

struct NumberCase {
  const char* name;
  std::u16string number;
  bool member;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

class PortalNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(PortalNumber, IsAMemberOnlyWhenItIsAQQNumber) {
  const std::optional<PortalMemberRecord> fields = memberRecordOf({u"张三", GetParam().number});
  EXPECT_EQ(fields.has_value(), GetParam().member);
  EXPECT_EQ(isQQNumber(GetParam().number), GetParam().member);
}

// Accepted are 5 to 11 ASCII digits, the first not zero, once blanks at the ends are gone. "1234"
// and "123456789012" lie just outside that range.
INSTANTIATE_TEST_SUITE_P(
    Numbers, PortalNumber,
    ::testing::Values(NumberCase{"FiveDigits", u"10000", true},
                      NumberCase{"ElevenDigits", u"99999999999", true},
                      NumberCase{"BlanksAround", u" \u00A012345678\t", true},
                      NumberCase{"Empty", u"", false},
                      NumberCase{"FourDigits", u"1234", false},
                      NumberCase{"TwelveDigits", u"123456789012", false},
                      NumberCase{"LeadingZero", u"01234567", false},
                      NumberCase{"Sign", u"+12345678", false},
                      NumberCase{"InnerSpace", u"1234 5678", false},
                      NumberCase{"FullWidthDigit", u"1234567８", false},
                      NumberCase{"Letters", u"12345abc", false},
                      NumberCase{"Decimal", u"12345678.0", false}));

TEST(PortalMembers, AppendTheRowsTheOldPagesLinesGive) {
  // Members whose nickname the old page's line shows unchanged: the same rows.
  const std::vector<PortalMember> members = {
      {u"张三", u"12345678"}, {u"Tom", u"10000"}, {u"", u"99999999999"}, {u"億", u"20481632"}};
  ResultList fromPortal;
  EXPECT_EQ(appendPortalMembers(members, fromPortal), members.size());

  std::u16string page = u"群成员秀 通讯录\r\n";
  // An empty nickname gives a line that begins with the space before the number.
  for (const PortalMember& member : members) page += member.nickname + u" " + member.number + u"\r\n";
  ResultList fromOldPage;
  scrapeMembers(page, fromOldPage);

  EXPECT_EQ(rowsOf(fromPortal), rowsOf(fromOldPage));
}

TEST(PortalMembers, SkipThoseWithoutANumberAndKeepTheOrder) {
  ResultList results;
  // A record already in the list must stay in front of the appended ones.
  results.appendRecord({L("旧"), "11111"});
  const std::size_t added = appendPortalMembers(
      {{u"b", u"22222"}, {u"no number", u""}, {u"a|c", u"33333"}, {u"zero", u"044444"}}, results);
  // Counts only the members added by this call, 2 of 4, not the 3 records now in the list.
  // "044444" is long enough and fails for its leading zero alone.
  EXPECT_EQ(added, 2u);
  EXPECT_EQ(rowsOf(results), (std::vector<std::string>{L("旧|11111@qq.com"), "b|22222@qq.com", "a?c|33333@qq.com"}));
}

}  // namespace
}  // namespace kestrova
