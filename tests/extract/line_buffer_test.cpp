/*
 * Pins how LineBuffer cuts text into lines: a CR LF pair ends a line, a CR or LF alone is part of
 * it, and a last line without an end still counts. Appending and deleting are checked on the raw
 * text too.
 */
#include "line_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrova {
namespace {

using Lines = std::vector<std::string_view>;

// The views point into the one static buffer, so a result holds only until the next call replaces
// the text.
Lines linesOf(std::string text) {
  static LineBuffer buffer;  // keeps the viewed text alive for the comparison
  buffer.setText(std::move(text));
  return buffer.lines();
}

TEST(LineBuffer, OnlyCrLfEndsALine) {
  EXPECT_EQ(linesOf(""), Lines{});
  EXPECT_EQ(linesOf("a"), Lines{"a"});
  EXPECT_EQ(linesOf("a\r\n"), Lines{"a"});
  EXPECT_EQ(linesOf("\r\n"), Lines{""});
  EXPECT_EQ(linesOf("a\r\n\r\nb"), (Lines{"a", "", "b"}));
  EXPECT_EQ(linesOf("a\rb\nc\r\n"), Lines{"a\rb\nc"});
  EXPECT_EQ(linesOf("a\r\r\nb\n\r\n"), (Lines{"a\r", "b\n"}));
  EXPECT_EQ(linesOf("a\r"), Lines{"a\r"});
}

TEST(LineBuffer, ReadsAtMost4096BytesOfALine) {
  const std::string longLine = std::string(4096, 'x') + "tail";
  // The line is 4100 bytes: the last four are dropped, not given as a line of their own, and
  // reading goes on after the CR LF.
  const Lines lines = linesOf(longLine + "\r\nnext");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(4096, 'x'));
  EXPECT_EQ(lines[1], "next");
}

TEST(LineBuffer, AppendAndDeleteFirstLine) {
  LineBuffer buffer;
  buffer.deleteFirstLine();  // nothing on an empty buffer
  EXPECT_TRUE(buffer.isEmpty());
  buffer.appendLine("one");
  buffer.appendLine("");
  buffer.appendLine("three");
  EXPECT_EQ(buffer.text(), "one\r\n\r\nthree\r\n");
  EXPECT_EQ(buffer.lineCount(), 3u);
  buffer.deleteFirstLine();
  EXPECT_EQ(buffer.text(), "\r\nthree\r\n");
  buffer.deleteFirstLine();
  buffer.appendLine("four");
  EXPECT_EQ(buffer.lines(), (Lines{"three", "four"}));
  buffer.setText("last line without end");
  buffer.deleteFirstLine();
  EXPECT_TRUE(buffer.isEmpty());
  buffer.clear();
  EXPECT_EQ(buffer.lineCount(), 0u);
}

}  // namespace
}  // namespace kestrova
