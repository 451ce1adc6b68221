#include "extract/result_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extract/member_scraper.h"

namespace kestrova {
namespace {

TEST(ResultList, AppendsInOrder) {
  ResultList list;
  EXPECT_TRUE(list.isEmpty());
  EXPECT_EQ(list.resultCount(), 0u);
  list.appendRow("a|1@qq.com");
  list.appendRow("b|2@qq.com");
  list.appendRow("a|1@qq.com");
  EXPECT_FALSE(list.isEmpty());
  EXPECT_EQ(list.resultCount(), 3u);
  EXPECT_EQ(list.rowAt(0), "a|1@qq.com");
  EXPECT_EQ(list.rowAt(1), "b|2@qq.com");
  EXPECT_EQ(list.rowAt(2), "a|1@qq.com");
}

TEST(ResultList, ClearEmptiesAndNothingReappears) {
  ResultList list;
  for (const char* row : {"a|1@qq.com", "b|2@qq.com", "c|3@qq.com"}) list.appendRow(row);
  list.clear();
  EXPECT_TRUE(list.isEmpty());
  list.appendRow("d|4@qq.com");
  list.appendRow("e|5@qq.com");
  EXPECT_EQ(list.resultCount(), 2u);
  EXPECT_EQ(list.rowAt(0), "d|4@qq.com");
  EXPECT_EQ(list.rowAt(1), "e|5@qq.com");
}

// Rows are kept in blocks; every row must come back whole across the seams.
TEST(ResultList, HoldsAMillionRows) {
  ResultList list;
  for (int i = 0; i < 1'000'000; ++i) list.appendRow("nick|" + std::to_string(10000 + i) + "@qq.com");
  EXPECT_EQ(list.resultCount(), 1'000'000u);
  for (const std::size_t i : {0u, 65535u, 65536u, 65537u, 131072u, 999'999u}) {
    EXPECT_EQ(list.rowAt(i), "nick|" + std::to_string(10000 + i) + "@qq.com");
  }
}

// Appending a whole list, to an empty one and across a block seam of a
// list that already holds rows, keeps every row whole and in order.
TEST(ResultList, AppendsAnotherList) {
  const auto rowOf = [](std::size_t i) {
    std::string row = "n";
    row += std::to_string(i) + "|" + std::to_string(10000 + i) + "@qq.com";
    return row;
  };
  const auto listOf = [&](std::size_t first, std::size_t count) {
    ResultList list;
    for (std::size_t i = first; i < first + count; ++i) list.appendRow(rowOf(i));
    return list;
  };
  ResultList list;
  list.append(listOf(0, 40'000));
  list.append(listOf(40'000, 70'000));
  ResultList nothing;
  list.append(std::move(nothing));
  ASSERT_EQ(list.resultCount(), 110'000u);
  for (std::size_t i = 0; i < list.resultCount(); ++i) ASSERT_EQ(list.rowAt(i), rowOf(i)) << i;
}

// The list keeps the mail domain's suffix as a flag: every row still comes
// back byte for byte, whether it ends with the suffix, holds it elsewhere,
// is nothing but the suffix or ends with another domain.
TEST(ResultList, RowsComeBackWithOrWithoutTheDomain) {
  const std::string suffix = "@" + defaultMailDomain();
  const std::vector<std::string> rows = {
      "a|1" + suffix, "b|2@example.com", suffix, "", "c" + suffix + "|3", "stray", "d|4" + suffix + suffix,
      "e|5" + suffix.substr(0, suffix.size() - 1), "\xD5\xC5|6" + suffix,
  };
  ResultList list;
  for (const std::string& row : rows) list.appendRow(row);
  ASSERT_EQ(list.resultCount(), rows.size());
  std::string reused = "left over from before";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(list.rowAt(i), rows[i]) << i;
    list.copyRow(i, reused);
    EXPECT_EQ(reused, rows[i]) << i;
  }
}

// A record's number must make a member; any other is refused and leaves
// the list as it was.
TEST(ResultList, AppendsOnlyRecordsOfMemberNumbers) {
  struct Case {
    std::string number;
    bool appended;
  };
  const std::vector<Case> cases = {
      {"12345678", true}, {"9", true},          {"1abc\xD5\xC5", true}, {"", false},        {"0123", false},
      {"a1", false},      {"1\r2", false},      {"12\n", false},        {"1\t2", false},    {std::string("1\0", 2), false},
      {"1\x1B[2J", false}, {"1\x7F", false},
  };
  for (const Case& c : cases) {
    ResultList list;
    EXPECT_EQ(list.appendRecord({"nick", c.number}), c.appended) << c.number;
    EXPECT_EQ(list.resultCount(), c.appended ? 1u : 0u) << c.number;
  }
  ResultList list;
  list.appendRecord({"\xD5\xC5", "12345678"});
  list.appendRecord({"", "22345678"});
  EXPECT_EQ(list.rowAt(0), "\xD5\xC5|12345678@" + defaultMailDomain());
  EXPECT_EQ(list.rowAt(1), "|22345678@" + defaultMailDomain());
}

// Lists taken over whole by append stay lists: rows appended afterwards,
// and lists joined after them, follow in order.
TEST(ResultList, GrowsAfterTakingOverLists) {
  const auto rowOf = [](std::size_t i) {
    std::string row = "n";  // appended, not a chain of +, which GCC 12 warns of falsely (-Wrestrict)
    row += std::to_string(i) + "|" + std::to_string(i) + "@qq.com";
    return row;
  };
  ResultList list;
  list.reserveMore(10, 100);  // room never used
  std::size_t next = 0;
  for (const std::size_t count : {3u, 1u, 70'000u, 2u}) {
    ResultList more;
    more.reserveMore(count * 2, count * 40);
    for (std::size_t i = 0; i < count; ++i) more.appendRow(rowOf(next++));
    list.append(std::move(more));
    EXPECT_TRUE(more.isEmpty());
    list.appendRow(rowOf(next++));
  }
  ASSERT_EQ(list.resultCount(), next);
  for (std::size_t i = 0; i < next; ++i) ASSERT_EQ(list.rowAt(i), rowOf(i)) << i;
  list.clear();
  EXPECT_TRUE(list.isEmpty());
}

}  // namespace
}  // namespace kestrova
