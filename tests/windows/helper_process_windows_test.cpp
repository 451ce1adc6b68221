// Starting a helper program on Windows: its folder, its arguments exactly as
// given (quotes, backslashes, spaces, Chinese characters), its output and its
// exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/helper_process.h"
#include "cli/program_arguments.h"
#include "platform/program_directory.h"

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

// kestrova-extract starts kestrova-render-page with the page's name, which
// the helper opens through Qt, as UTF-16 text: names that the ANSI code page
// lacks must arrive whole and name the file.
TEST(HelperProcessWindows, HelperOpensThePageNamedInItsArgument) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kestrova-page-argument";
  std::filesystem::create_directories(folder);
  for (const std::string name : {"page.html", "群 成员页.html", "Ünïcode 😀 億萬.htm"}) {
    const std::filesystem::path file = folder / pathOfArgument(name);
    std::ofstream(file, std::ios::binary) << "<p>" << name << "</p>";
    const std::u8string utf8 = file.u8string();
    const HelperResult result = runHelper(programDirectory() / "read_named_file.exe", {{utf8.begin(), utf8.end()}});
    EXPECT_EQ(result.exitStatus, 0) << name;
    EXPECT_EQ(result.output, "<p>" + name + "</p>");
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kestrova::cli
