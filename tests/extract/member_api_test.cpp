/*
 * Tests the steps of reading a group's members from the portal: the hash of a cookie, the group
 * number found in a page's address or title, and the paged read. The caller drives that read in a
 * loop: nextRows gives the range to ask for, take judges the reply and says whether to go on, and
 * takeMembers hands over the members at the end.
 */
#include "extract/portal/member_api.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrova {
namespace {

TEST(BknOfSkey, IsThePagesHashOfTheCookie) {
  // Worked out with the page's own formula in a JavaScript engine.
  EXPECT_EQ(bknOfSkey(u""), 5381U);
  // 5381 * 33 + 97, the code of the letter a, is 177670.
  EXPECT_EQ(bknOfSkey(u"a"), 177670U);
  EXPECT_EQ(bknOfSkey(u"@AbCdEfGhI"), 1358553458U);
}

struct GroupNumberCase {
  const char* name;
  std::u16string address;
  std::u16string title;
  std::u16string number;
};

void PrintTo(const GroupNumberCase& c, std::ostream* os) { *os << c.name; }

class GroupNumberOfPage : public ::testing::TestWithParam<GroupNumberCase> {};

TEST_P(GroupNumberOfPage, FindsTheGroup) {
  EXPECT_EQ(groupNumberOfPage(GetParam().address, GetParam().title), GetParam().number);
}

// A number in the address wins over one in the title, where the last bracket counts, plain or
// full-width. The key must start a parameter, so xgid is passed over; 1234 is too short, thirteen
// digits are too long and 012345 starts with zero.
INSTANTIATE_TEST_SUITE_P(
    Pages, GroupNumberOfPage,
    ::testing::Values(
        GroupNumberCase{"TablePage", u"https://qun.qq.com/member.html#gid=123456", u"", u"123456"},
        GroupNumberCase{"NewerPage", u"https://qun.qq.com/manage.html#/member-manage/base-manage?gc=7654321",
                        u"", u"7654321"},
        GroupNumberCase{"AmongOtherParameters", u"http://h/member.html?x=1&gc=98765&y=2", u"", u"98765"},
        GroupNumberCase{"OnlyAtAParameterStart", u"http://h/p?xgid=12345", u"", u""},
        GroupNumberCase{"TitleWhenAddressHasNone", u"https://qun.qq.com/member.html", u"开发群(20001234)",
                        u"20001234"},
        GroupNumberCase{"LastBracketOfTheTitle", u"", u"群 (2019) 闲聊（30001234）", u"30001234"},
        GroupNumberCase{"AddressBeforeTitle", u"http://h/member.html#gid=55555", u"x(66666)", u"55555"},
        GroupNumberCase{"TooShortOrLeadingZero", u"http://h/member.html#gid=1234", u"x(012345)", u""},
        GroupNumberCase{"TooLong", u"http://h/member.html#gid=1234567890123", u"", u""},
        GroupNumberCase{"Neither", u"https://qun.qq.com/", u"QQ群", u""}));

std::u16string ascii(const std::string& text) {
  std::u16string out;
  for (const char c : text) out.push_back(static_cast<char16_t>(c));
  return out;
}

// Members `from` to `to`, numbers 1000000 + i.
std::vector<PortalMember> members(std::size_t from, std::size_t to) {
  std::vector<PortalMember> rows;
  // Both ends are included: members(0, 40) is 41 rows.
  for (std::size_t i = from; i <= to; ++i) {
    rows.push_back({ascii(std::to_string(i)), ascii(std::to_string(1000000 + i))});
  }
  return rows;
}

TEST(MemberListRead, AsksFortyOneRowsAtATimeUntilTheCount) {
  MemberListRead read;
  std::vector<MemberListRead::Rows> asked;
  MemberListRead::Step step = MemberListRead::Step::More;
  while (step == MemberListRead::Step::More) {
    const MemberListRead::Rows rows = read.nextRows();
    asked.push_back(rows);
    // The ranges asked are 0 to 40, 41 to 81 and 82 to 122. The last runs past the count of 100,
    // so the reply is cut at row 99, where the group ends.
    step = read.take(100, members(rows.first, std::min<std::size_t>(rows.last, 99)));
  }
  EXPECT_EQ(step, MemberListRead::Step::Complete);
  ASSERT_EQ(asked.size(), 3U);
  EXPECT_EQ(asked[0].first, 0U);
  EXPECT_EQ(asked[0].last, 40U);
  EXPECT_EQ(asked[1].first, 41U);
  EXPECT_EQ(asked[2].last, 122U);
  EXPECT_EQ(read.membersRead(), 100U);
  const std::vector<PortalMember> all = read.takeMembers();
  EXPECT_EQ(all.front().number, u"1000000");
  EXPECT_EQ(all.back().number, u"1000099");
}

TEST(MemberListRead, KeepsEachNumberOnceInTheApisOrder) {
  MemberListRead read;
  std::vector<PortalMember> rows = members(0, 2);
  rows.push_back(rows[1]);  // a row given twice
  // Four rows meet the count of 4 though only three numbers differ, so a repeated row does not
  // keep the read going.
  EXPECT_EQ(read.take(4, rows), MemberListRead::Step::Complete);
  const std::vector<PortalMember> all = read.takeMembers();
  ASSERT_EQ(all.size(), 3U);
  EXPECT_EQ(all[0].number, u"1000000");
  EXPECT_EQ(all[2].number, u"1000002");
}

TEST(MemberListRead, AnEmptyGroupIsComplete) {
  MemberListRead read;
  // No rows are right when the count is 0; with members still due, an empty reply gives
  // EndedEarly.
  EXPECT_EQ(read.take(0, {}), MemberListRead::Step::Complete);
  EXPECT_EQ(read.membersRead(), 0U);
}

TEST(MemberListRead, UntrustedRepliesEndTheRead) {
  {
    MemberListRead read;
    EXPECT_EQ(read.take(100, members(0, 40)), MemberListRead::Step::More);
    // The first count stays in force and the differing one is kept apart, so both can be told.
    EXPECT_EQ(read.take(101, members(41, 81)), MemberListRead::Step::CountChanged);
    EXPECT_EQ(read.count(), 100U);
    EXPECT_EQ(read.changedCount(), 101U);
  }
  {
    MemberListRead read;
    // Rows 0 to 41 are 42, one more than a request asks for.
    EXPECT_EQ(read.take(100, members(0, 41)), MemberListRead::Step::TooManyRows);
  }
  {
    MemberListRead read;
    EXPECT_EQ(read.take(100, members(0, 40)), MemberListRead::Step::More);
    EXPECT_EQ(read.take(100, {}), MemberListRead::Step::EndedEarly);
    EXPECT_EQ(read.membersRead(), 41U);
  }
  {
    MemberListRead read;
    EXPECT_EQ(read.take(MemberListRead::kMemberLimit + 1, members(0, 40)),
              MemberListRead::Step::TooManyMembers);
  }
}

}  // namespace
}  // namespace kestrova
