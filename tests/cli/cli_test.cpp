// kestrova-extract end to end: the real executable on real files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "test_text.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace {

namespace fs = std::filesystem;
using kestrova::testing::L;

// File names go to the tool as UTF-8, as it takes them on every system.
fs::path pathOf(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }
std::string utf8Of(const fs::path& path) {
  const std::u8string name = path.u8string();
  return {name.begin(), name.end()};
}

// One argument quoted for the system's shell (none of the tests' arguments
// holds a quote).
std::string quoted(const std::string& argument) {
#ifdef _WIN32
  return "\"" + argument + "\"";
#else
  return "'" + argument + "'";
#endif
}

// Runs a shell command line, given as UTF-8, and gives the program's exit status.
int runCommand(const std::string& command) {
#ifdef _WIN32
  // cmd /c keeps the quotes inside when the whole line is quoted once more.
  return ::_wsystem(pathOf("\"" + command + "\"").c_str());
#else
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#endif
}

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

class KestrovaExtract : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kestrova-cli-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The file's bytes; `mode` text reads a message as text (CR LF ends a line
  // on Windows).
  static std::string read(const fs::path& path, std::ios::openmode mode = std::ios::binary) {
    std::ifstream in(path, mode);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  fs::path write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / pathOf(name), std::ios::binary) << bytes;
    return dir_ / pathOf(name);
  }

  // Runs the tool with `arguments` and `input` as its standard input.
  Outcome run(const std::vector<std::string>& arguments, const std::string& input = "") const {
    // The tests run as root on CI, where the engine's sandbox cannot start.
#ifndef _WIN32
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
#endif
    std::string command = quoted(fs::path(KESTROVA_EXTRACT_PATH).make_preferred().string());
    for (const std::string& argument : arguments) command += " " + quoted(argument);
    command += " <" + quoted(utf8Of(write("stdin", input))) + " >" + quoted(utf8Of(dir_ / "stdout")) +
               " 2>" + quoted(utf8Of(dir_ / "stderr"));
    const int status = runCommand(command);
    return {status, read(dir_ / "stdout"), read(dir_ / "stderr", std::ios::in)};
  }

  static std::string example() { return std::string(KESTROVA_EXAMPLES_DIR) + "/member-page.txt"; }

  fs::path dir_;
};

const char* const kExampleEmails =
    "10245678@qq.com\r\n20481632@qq.com\r\n30917264@qq.com\r\n888888@qq.com\r\n"
    "2号@qq.com\r\n62345678@qq.com\r\n73456789@qq.com\r\n84567890@qq.com\r\n";

TEST_F(KestrovaExtract, WritesTheExamplePagesEmailsByDefault) {
  const Outcome result = run({example()});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, L(kExampleEmails));
  EXPECT_EQ(result.err, "8 members\n");
}

TEST_F(KestrovaExtract, WritesNicknamesRowsAndCsv) {
  EXPECT_EQ(run({"--nicknames", example()}).out,
            L("林小雨\r\nTomLee\r\n阿杰\r\n王五\r\n小明\r\n億萬\r\nAlice\r\n李四\r\n"));
  const std::string rows = run({"--rows", example()}).out;
  EXPECT_EQ(rows.substr(0, rows.find('\n') + 1), L("林小雨|10245678@qq.com\r\n"));
  const std::string csv = run({"--csv", example()}).out;
  EXPECT_EQ(csv.substr(0, csv.find('\n', csv.find('\n') + 1) + 1),
            L("昵称,QQ号,邮箱\r\n林小雨,10245678,10245678@qq.com\r\n"));
}

TEST_F(KestrovaExtract, WritesToAFileWithDashO) {
  const Outcome result = run({"-o", utf8Of(dir_ / "out.txt"), example()});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(read(dir_ / "out.txt"), L(kExampleEmails));
}

// Chinese characters and spaces in the names of the page and of the output.
TEST_F(KestrovaExtract, TakesFileNamesWithChineseCharactersAndSpaces) {
  const fs::path page = write("群 成员 页.txt", read(example()));
  const fs::path out = dir_ / pathOf("导出 结果.txt");
  const Outcome result = run({"-o", utf8Of(out), utf8Of(page)});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(read(out), L(kExampleEmails));
}

TEST_F(KestrovaExtract, ReadsStandardInputAndAnyLineEndsAndEncoding) {
  const std::string page = "x\n群成员秀 通讯录\n张三\u00A012345678\r\n億 22345678\n到第 1 页 腾讯\n";
  const std::string expected = L("12345678@qq.com\r\n22345678@qq.com\r\n");
  EXPECT_EQ(run({}, page).out, expected);
  EXPECT_EQ(run({"-"}, page).out, expected);
  EXPECT_EQ(run({utf8Of(write("bom.txt", "\xEF\xBB\xBF" + page))}).out, expected);
  std::string gbkPage = page;  // code page 936 has no no-break space
  gbkPage.replace(gbkPage.find("\u00A0"), 2, " ");
  EXPECT_EQ(run({utf8Of(write("gbk.txt", L(gbkPage)))}).out, expected);
}

#ifdef KESTROVA_HTML_PAGES
TEST_F(KestrovaExtract, RendersSavedHtmlPagesInTheBrowserEngine) {
  const Outcome result = run({"--rows", std::string(KESTROVA_EXAMPLES_DIR) + "/member-page.html"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "8 members\n");
  const std::string rows = result.out;
  EXPECT_NE(rows.find(L("阿杰|30917264@qq.com\r\n")), std::string::npos);  // &nbsp; between the fields
  EXPECT_NE(rows.find(L("Alice?|73456789@qq.com\r\n")), std::string::npos);  // an emoji in the nickname
  EXPECT_NE(rows.find(L("億萬|62345678@qq.com\r\n")), std::string::npos);

}
#endif

TEST_F(KestrovaExtract, UnreadablePageFailsClearlyAndWritesNothing) {
  const std::string missing = utf8Of(dir_ / pathOf("不存在的 页.txt"));
  const Outcome result = run({"-o", utf8Of(dir_ / "out.txt"), missing});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find(missing), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("No such file or directory"), std::string::npos) << result.err;
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
  EXPECT_FALSE(fs::exists(dir_ / "out.txt"));

  EXPECT_EQ(run({utf8Of(dir_)}).status, 1);  // a folder is no page
}

TEST_F(KestrovaExtract, UnwritableOutputFailsWithTheExportText) {
  const Outcome result = run({"-o", utf8Of(dir_ / "missing" / "out.txt"), example()});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("Invalid filename."), std::string::npos) << result.err;
}

TEST_F(KestrovaExtract, BadUsageShowsUsageWithStatus2AndHelpWithStatus0) {
  const Outcome bad = run({"--emails", "--rows"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("Usage: kestrova-extract"), std::string::npos);
  const Outcome help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: kestrova-extract"), std::string::npos);
}

}  // namespace
