// Starting a helper program on Windows: its folder, its arguments exactly as
// given (quotes, backslashes, spaces, Chinese characters), its output and its
// exit status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/helper_process.h"

namespace kestrova::cli {
namespace {

TEST(HelperProcessWindows, PassesEveryArgumentAsGivenAndTakesOutputAndStatus) {
  const std::vector<std::string> arguments = {
      "plain", "two words", "群 成员.html", "say \"hi\"", R"(C:\folder\)", R"(back\\"slash)", "", "tab\there",
  };
  const HelperResult result = runHelper(programDirectory() / "echo_arguments.exe", arguments);
  EXPECT_EQ(result.exitStatus, 7);
  std::string expected;
  for (const std::string& argument : arguments) expected += argument + "\n";
  EXPECT_EQ(result.output, expected);
}

TEST(HelperProcessWindows, MissingProgramGivesNoStatus) {
  const HelperResult result = runHelper(programDirectory() / "no such helper.exe", {"a"});
  EXPECT_EQ(result.exitStatus, -1);
  EXPECT_EQ(result.output, "");
}

}  // namespace
}  // namespace kestrova::cli
