/*
 * Pins down what parseCommandLine() makes of an argument list: the defaults, the options it sets,
 * and the lists it refuses by returning no options at all. The workbook cases follow
 * kMemberWorkbooksAvailable, so the same tests hold in builds with and without workbook support.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include "export/workbook/member_workbook.h"

namespace kestrova::cli {
namespace {

TEST(CommandLine, ReadsFormatOutputAndPage) {
  // An empty list is valid and leaves the defaults.
  auto options = parseCommandLine({});
  ASSERT_TRUE(options);
  EXPECT_EQ(options->format, OutputFormat::Emails);
  EXPECT_EQ(options->page, "-");
  EXPECT_FALSE(options->outputFile);

  options = parseCommandLine({"--csv", "-o", "out.csv", "page.txt"});
  ASSERT_TRUE(options);
  EXPECT_EQ(options->format, OutputFormat::Csv);
  EXPECT_EQ(options->outputFile, "out.csv");
  EXPECT_EQ(options->page, "page.txt");
}

// --xlsx is there in a build that writes workbooks, and only there: the
// option and its line in the usage text both.
TEST(CommandLine, OffersWorkbooksOnlyInABuildThatWritesThem) {
  const auto options = parseCommandLine({"--xlsx", "-o", "members.xlsx"});
  EXPECT_EQ(options.has_value(), kMemberWorkbooksAvailable);
  if (options) {
    EXPECT_EQ(options->format, OutputFormat::Workbook);
  }
  EXPECT_EQ(usage().find("--xlsx") != std::string::npos, kMemberWorkbooksAvailable) << usage();
  // Refused in either build: without workbooks --xlsx is not an option, and with them two formats
  // are asked for.
  EXPECT_FALSE(parseCommandLine({"--xlsx", "--csv"}));
}

class BadCommandLine : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(BadCommandLine, IsRefused) { EXPECT_FALSE(parseCommandLine(GetParam())); }

// In order: two formats, -o without a name, -o twice, two pages, an unknown option and an empty
// argument.
INSTANTIATE_TEST_SUITE_P(Cases, BadCommandLine,
                         ::testing::Values(std::vector<std::string>{"--emails", "--rows"},
                                           std::vector<std::string>{"-o"},
                                           std::vector<std::string>{"-o", "a", "-o", "b"},
                                           std::vector<std::string>{"a.txt", "b.txt"},
                                           std::vector<std::string>{"--unknown"},
                                           std::vector<std::string>{""}));

}  // namespace
}  // namespace kestrova::cli
