// A workbook export when the workbook writer plugin is missing or does not
// load: the export fails with a text that says so, the earlier file stays as
// it was and nothing else is left, and the next export tries again. Run
// natively and under Wine, on both systems' loaders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "export/export_file.h"
#include "export/workbook/member_workbook.h"
#include "export/workbook/workbook_writer_loader.h"
#include "extract/result_list.h"
#include "tests/support/built_workbook_writer.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testing::builtWorkbookWriter;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<fs::path> filesIn(const fs::path& folder) {
  std::vector<fs::path> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  return names;
}

// What lies where the plugin should be, and the start and end of the text
// the export then fails with.
struct UnusableWriter {
  const char* name;
  std::function<void(const fs::path& plugin)> lay;
  std::string textStart;
  std::string textEnd;
};

std::vector<UnusableWriter> unusableWriters() {
  const std::string file = builtWorkbookWriter().filename().string();
  const std::string couldNotLoad = "The workbook writer could not be loaded: ";
  return {
      {"missing", [](const fs::path&) {}, "The workbook writer is not installed (" + file + " is missing)",
       "; reinstall Kestrova"},
      {"not a module", [](const fs::path& plugin) { std::ofstream(plugin, std::ios::binary) << "not a module"; },
       couldNotLoad, "; reinstall Kestrova"},
      {"another version",
       [](const fs::path& plugin) { fs::copy_file(KESTROVA_MODULE_OF_ANOTHER_VERSION, plugin); },
       couldNotLoad + file + " is no workbook writer of this version of Kestrova; reinstall Kestrova", ""},
  };
}

class WorkbookWriterLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("kestrova-writer-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "plugin");
    fs::create_directories(root_ / "out");
  }
  void TearDown() override {
    testing::useBuiltWorkbookWriter();
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  // Exports `list` as a workbook over an earlier file; the error's text, or
  // empty when it was written.
  std::string exportOverEarlierFile(const ResultList& list) const {
    std::ofstream(target(), std::ios::binary) << "earlier";
    try {
      writeExportFile(target(), [&](const fs::path& file) { writeMemberWorkbook(file, list, MemberText("qq.com")); });
    } catch (const WorkbookWriterUnavailable& error) {
      return error.what();
    }
    return "";
  }

  fs::path target() const { return root_ / "out" / "members.xlsx"; }

  fs::path root_;
};

TEST_F(WorkbookWriterLoaderTest, UnusableWriterFailsTheExportWithItsReasonAndLeavesTheEarlierFile) {
  ResultList list;
  list.appendRecord({"Tom", "10245678"});
  for (const UnusableWriter& writer : unusableWriters()) {
    SCOPED_TRACE(writer.name);
    const fs::path plugin = root_ / "plugin" / builtWorkbookWriter().filename();
    fs::remove(plugin);
    writer.lay(plugin);
    testing::useWorkbookWriterIn(plugin.parent_path());
    for (int attempt = 1; attempt <= 2; ++attempt) {  // never cached, never a crash
      const std::string text = exportOverEarlierFile(list);
      EXPECT_TRUE(text.starts_with(writer.textStart) && text.ends_with(writer.textEnd)) << text;
      EXPECT_EQ(readFile(target()), "earlier");
      EXPECT_EQ(filesIn(root_ / "out"), std::vector<fs::path>{"members.xlsx"});
    }
  }
}

// Once the plugin is there, the next export writes the workbook.
TEST_F(WorkbookWriterLoaderTest, ExportAfterAFailedLoadTriesAgain) {
  if (!kMemberWorkbooksAvailable) GTEST_SKIP() << "this build has no workbook writer";
  ResultList list;
  list.appendRecord({"Tom", "10245678"});
  testing::useWorkbookWriterIn(root_ / "plugin");
  EXPECT_NE(exportOverEarlierFile(list), "");
  // On Windows the libraries it links lie beside it.
  for (const auto& entry : fs::directory_iterator(builtWorkbookWriter().parent_path())) {
#ifdef _WIN32
    const bool needed = entry.path().extension() == ".dll";
#else
    const bool needed = entry.path().filename() == builtWorkbookWriter().filename();
#endif
    if (needed) fs::copy_file(entry.path(), root_ / "plugin" / entry.path().filename());
  }
  testing::useWorkbookWriterIn(root_ / "plugin");
  EXPECT_EQ(exportOverEarlierFile(list), "");
  EXPECT_EQ(readFile(target()).substr(0, 2), "PK");  // a zip container, as every workbook is
}

}  // namespace
}  // namespace kestrova
