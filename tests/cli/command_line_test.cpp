#include "cli/command_line.h"

#include <gtest/gtest.h>

#include "export/workbook/member_workbook.h"

namespace kestrova::cli {
namespace {

TEST(CommandLine, ReadsFormatEncodingOutputAndPage) {
  auto options = parseCommandLine({}).options;
  ASSERT_TRUE(options);
  EXPECT_EQ(options->format, OutputFormat::Emails);
  EXPECT_EQ(options->encoding, OutputEncoding::CodePage936);
  EXPECT_EQ(options->page, "-");
  EXPECT_FALSE(options->outputFile);

  options = parseCommandLine({"--csv", "--encoding", "utf-8", "-o", "out.csv", "page.txt"}).options;
  ASSERT_TRUE(options);
  EXPECT_EQ(options->format, OutputFormat::Csv);
  EXPECT_EQ(options->encoding, OutputEncoding::Utf8);
  EXPECT_EQ(options->outputFile, "out.csv");
  EXPECT_EQ(options->page, "page.txt");

  EXPECT_EQ(parseCommandLine({"--encoding=UTF8"}).options->encoding, OutputEncoding::Utf8);
  EXPECT_EQ(parseCommandLine({"--encoding=cp936"}).options->encoding, OutputEncoding::CodePage936);
  EXPECT_TRUE(parseCommandLine({"--version"}).options->version);
}

// --xlsx is there in a build that writes workbooks, and only there: the
// option and its line in the usage text both.
TEST(CommandLine, OffersWorkbooksOnlyInABuildThatWritesThem) {
  const auto options = parseCommandLine({"--xlsx", "-o", "members.xlsx"}).options;
  EXPECT_EQ(options.has_value(), kMemberWorkbooksAvailable);
  if (options) {
    EXPECT_EQ(options->format, OutputFormat::Workbook);
  }
  EXPECT_EQ(usage().find("--xlsx") != std::string::npos, kMemberWorkbooksAvailable) << usage();
  EXPECT_FALSE(parseCommandLine({"--xlsx", "--csv"}).options);
}

struct BadCase {
  std::vector<std::string> arguments;
  std::string error;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.error; }

class BadCommandLine : public ::testing::TestWithParam<BadCase> {};

// Each refusal says what is wrong, naming what the user gave.
TEST_P(BadCommandLine, IsRefusedWithItsReason) {
  const ParsedCommandLine parsed = parseCommandLine(GetParam().arguments);
  EXPECT_FALSE(parsed.options);
  EXPECT_EQ(parsed.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLine,
    ::testing::Values(
        BadCase{{"--bogus", "page.txt"}, "unknown option '--bogus'"},
        BadCase{{"-x"}, "unknown option '-x'"},
        BadCase{{"--emails", "--rows"}, "--rows and --emails cannot be combined: give one output format"},
        BadCase{{"-o"}, "option '-o' needs a file name"},
        BadCase{{"-o", ""}, "option '-o' needs a file name"},
        BadCase{{"-o", "a", "-o", "b"}, "option '-o' given twice"},
        BadCase{{"--encoding"}, "option '--encoding' needs a value: cp936 or utf-8"},
        BadCase{{"--encoding", "latin1"}, "unknown encoding 'latin1': use cp936 or utf-8"},
        BadCase{{"--encoding=utf-8", "--encoding=cp936"}, "option '--encoding' given twice"},
        BadCase{{"a.txt", "b.txt"}, "one page at a time: 'a.txt' and 'b.txt' given"},
        BadCase{{""}, "the page's name is empty"}));

}  // namespace
}  // namespace kestrova::cli
