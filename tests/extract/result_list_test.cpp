#include "result_list.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

TEST(ResultList, StartsEmptyWithOneBlankRow) {
  ResultList list;
  EXPECT_TRUE(list.isEmpty());
  EXPECT_EQ(list.resultCount(), 0u);
  EXPECT_EQ(list.displayRowCount(), 1u);
  EXPECT_EQ(list.rowAt(0), "");
  EXPECT_EQ(list.countText(), "0");
}

TEST(ResultList, AppendsInOrder) {
  ResultList list;
  list.appendRow("a|1@qq.com");
  EXPECT_EQ(list.displayRowCount(), 1u);
  EXPECT_EQ(list.countText(), "1");
  list.appendRow("b|2@qq.com");
  list.appendRow("a|1@qq.com");
  EXPECT_EQ(list.resultCount(), 3u);
  EXPECT_EQ(list.displayRowCount(), 3u);
  EXPECT_EQ(list.rowAt(0), "a|1@qq.com");
  EXPECT_EQ(list.rowAt(1), "b|2@qq.com");
  EXPECT_EQ(list.rowAt(2), "a|1@qq.com");
}

TEST(ResultList, EmptyFirstRowCountsAsEmptyAndIsReplaced) {
  ResultList list;
  list.appendRow("");
  EXPECT_TRUE(list.isEmpty());
  EXPECT_EQ(list.displayRowCount(), 1u);
  list.appendRow("a|1@qq.com");
  EXPECT_EQ(list.displayRowCount(), 1u);
  EXPECT_EQ(list.rowAt(0), "a|1@qq.com");
}

TEST(ResultList, ClearLeavesOneBlankRowAndNothingReappears) {
  ResultList list;
  for (const char* row : {"a|1@qq.com", "b|2@qq.com", "c|3@qq.com"}) list.appendRow(row);
  list.clear();
  EXPECT_TRUE(list.isEmpty());
  EXPECT_EQ(list.displayRowCount(), 1u);
  EXPECT_EQ(list.countText(), "0");
  list.appendRow("d|4@qq.com");
  list.appendRow("e|5@qq.com");
  EXPECT_EQ(list.countText(), "2");
  EXPECT_EQ(list.rowAt(0), "d|4@qq.com");
  EXPECT_EQ(list.rowAt(1), "e|5@qq.com");
  EXPECT_EQ(list.rowAt(2), "");
}

TEST(ResultList, HoldsAMillionRows) {
  ResultList list;
  for (int i = 0; i < 1'000'000; ++i) list.appendRow("nick|" + std::to_string(10000 + i) + "@qq.com");
  EXPECT_EQ(list.countText(), "1000000");
  EXPECT_EQ(list.rowAt(999'999), "nick|1009999@qq.com");
}

}  // namespace
}  // namespace kestrova
