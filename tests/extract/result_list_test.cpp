#include "extract/result_list.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace kestrova {
namespace {

using Fields = std::pair<std::string, std::string>;  // nickname, number

Fields fieldsAt(const ResultList& list, std::size_t i) {
  const MemberRecord member = list.recordAt(i);
  return {std::string(member.nickname), std::string(member.number)};
}

void append(ResultList& list, const Fields& member) { ASSERT_TRUE(list.appendRecord({member.first, member.second})); }

// Member i of the generated lists.
Fields memberOf(std::size_t i) { return {"n" + std::to_string(i), std::to_string(10000 + i)}; }

TEST(ResultList, AppendsInOrder) {
  ResultList list;
  EXPECT_TRUE(list.isEmpty());
  EXPECT_EQ(list.resultCount(), 0u);
  const std::vector<Fields> members = {{"a", "1"}, {"b", "2"}, {"a", "1"}};
  for (const Fields& member : members) append(list, member);
  EXPECT_FALSE(list.isEmpty());
  ASSERT_EQ(list.resultCount(), 3u);
  for (std::size_t i = 0; i < members.size(); ++i) EXPECT_EQ(fieldsAt(list, i), members[i]) << i;
}

TEST(ResultList, ClearEmptiesAndNothingReappears) {
  ResultList list;
  for (const char* number : {"1", "2", "3"}) append(list, {"old", number});
  list.clear();
  EXPECT_TRUE(list.isEmpty());
  append(list, {"d", "4"});
  append(list, {"e", "5"});
  ASSERT_EQ(list.resultCount(), 2u);
  EXPECT_EQ(fieldsAt(list, 0), Fields("d", "4"));
  EXPECT_EQ(fieldsAt(list, 1), Fields("e", "5"));
}

// The list keeps each field as the source gave it, whatever its bytes and
// length: the number's length in front of it takes one byte up to 127 and
// more beyond; the nickname may hold a '|' second byte, control characters
// or nothing.
TEST(ResultList, FieldsComeBackByteForByte) {
  const std::vector<Fields> members = {
      {"", "12345678"},
      {"\x96|\x96|", "1"},                            // "東東": second bytes of '|'
      {std::string("a\0b\r\n\t\x1B\x7F", 8), "22345678"},  // kept; the formatter writes '?'
      {"x", "1" + std::string(126, '2')},             // 127 bytes
      {"y", "1" + std::string(127, '3')},             // 128 bytes
      {std::string(5000, 'z'), "1" + std::string(509, '4')},
      {"\xD5\xC5", "1\xD5\xC5" "2"},
  };
  ResultList list;
  for (const Fields& member : members) append(list, member);
  ASSERT_EQ(list.resultCount(), members.size());
  for (std::size_t i = 0; i < members.size(); ++i) EXPECT_EQ(fieldsAt(list, i), members[i]) << i;
}

// A record's number must make a member; any other is refused and leaves
// the list as it was.
TEST(ResultList, AppendsOnlyRecordsOfMemberNumbers) {
  struct Case {
    std::string number;
    bool appended;
  };
  const std::vector<Case> cases = {
      {"12345678", true}, {"9", true},          {"1abc\xD5\xC5", true}, {"", false},      {"0123", false},
      {"a1", false},      {"1\r2", false},      {"12\n", false},        {"1\t2", false},  {std::string("1\0", 2), false},
      {"1\x1B[2J", false}, {"1\x7F", false},
  };
  for (const Case& c : cases) {
    ResultList list;
    EXPECT_EQ(list.appendRecord({"nick", c.number}), c.appended) << c.number;
    EXPECT_EQ(list.resultCount(), c.appended ? 1u : 0u) << c.number;
  }
}

// Members are kept in blocks; every member must come back whole across the
// seams.
TEST(ResultList, HoldsAMillionMembers) {
  ResultList list;
  for (std::size_t i = 0; i < 1'000'000; ++i) append(list, memberOf(i));
  EXPECT_EQ(list.resultCount(), 1'000'000u);
  for (const std::size_t i : {0u, 65535u, 65536u, 65537u, 131072u, 999'999u}) {
    EXPECT_EQ(fieldsAt(list, i), memberOf(i)) << i;
  }
}

// Appending a whole list, to an empty one and across a block seam of a
// list that already holds members, keeps every member whole and in order.
TEST(ResultList, AppendsAnotherList) {
  const auto listOf = [&](std::size_t first, std::size_t count) {
    ResultList list;
    for (std::size_t i = first; i < first + count; ++i) append(list, memberOf(i));
    return list;
  };
  ResultList list;
  list.append(listOf(0, 40'000));
  list.append(listOf(40'000, 70'000));
  ResultList nothing;
  list.append(std::move(nothing));
  ASSERT_EQ(list.resultCount(), 110'000u);
  for (std::size_t i = 0; i < list.resultCount(); ++i) ASSERT_EQ(fieldsAt(list, i), memberOf(i)) << i;
}

// Lists taken over whole by append stay lists: members appended afterwards,
// and lists joined after them, follow in order.
TEST(ResultList, GrowsAfterTakingOverLists) {
  ResultList list;
  list.reserveMore(10, 100);  // room never used
  std::size_t next = 0;
  for (const std::size_t count : {3u, 1u, 70'000u, 2u}) {
    ResultList more;
    more.reserveMore(count * 2, count * 40);
    for (std::size_t i = 0; i < count; ++i) append(more, memberOf(next++));
    list.append(std::move(more));
    EXPECT_TRUE(more.isEmpty());
    append(list, memberOf(next++));
  }
  ASSERT_EQ(list.resultCount(), next);
  for (std::size_t i = 0; i < next; ++i) ASSERT_EQ(fieldsAt(list, i), memberOf(i)) << i;
  list.clear();
  EXPECT_TRUE(list.isEmpty());
}

}  // namespace
}  // namespace kestrova
