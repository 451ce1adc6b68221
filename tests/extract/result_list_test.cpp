#include "extract/result_list.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace kestrova
