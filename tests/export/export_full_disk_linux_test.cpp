// The export writer on a full disk: a small tmpfs, which only Linux mounts
// this way (and only root, or a process with CAP_SYS_ADMIN).
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "export/workbook/member_workbook.h"
#include "tests/export/export_file_fixture.h"
#include "tests/support/built_workbook_writer.h"

namespace kestrova {
namespace {

using namespace kestrova::testing;

// A tmpfs of 64 KiB that a bigger export cannot fit on.
class ExportFullDiskTest : public ExportFileTest {
 protected:
  void SetUp() override {
    ExportFileTest::SetUp();
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=64k") != 0) {
      GTEST_SKIP() << "cannot mount a tmpfs here (needs root or CAP_SYS_ADMIN): "
                   << std::strerror(errno);
    }
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    ExportFileTest::TearDown();
  }

  bool mounted_ = false;
};

TEST_F(ExportFullDiskTest, ExportThatDoesNotFitLeavesTheEarlierFileAndNoTemporaryFile) {
  const fs::path target = folder_ / "out.txt";
  writeExportFile(target, "earlier\r\n");

  expectRefused(target, "Disk full", std::string(1 << 20, 'x'));
  EXPECT_EQ(readFile(target), "earlier\r\n");

  writeExportFile(target, "later\r\n");
  EXPECT_EQ(readFile(target), "later\r\n");
}

// A workbook is written by its library, which opens the file by its name: a
// full disk reaches the user as the same text, and as nothing else: the
// library's own messages do not reach standard error.
TEST_F(ExportFullDiskTest, WorkbookThatDoesNotFitLeavesTheEarlierFileAndNoTemporaryFile) {
  if (!kMemberWorkbooksAvailable) GTEST_SKIP() << "this build writes no workbooks";
  useBuiltWorkbookWriter();
  ResultList list;
  for (int i = 0; i < 20000; ++i) list.appendRecord({"member" + std::to_string(i), std::to_string(10000000 + i * 7919)});
  const fs::path target = folder_ / "out.xlsx";
  writeExportFile(target, "earlier\r\n");
  const std::set<std::string> before = namesIn(folder_);

  ::testing::internal::CaptureStderr();
  try {
    writeExportFile(target, [&](const fs::path& file) { writeMemberWorkbook(file, list, MemberText("qq.com")); });
    ADD_FAILURE() << "no error";
  } catch (const ExportError& error) {
    EXPECT_STREQ(error.what(), "Disk full");
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(readFile(target), "earlier\r\n");
  EXPECT_EQ(namesIn(folder_), before);
}

}  // namespace
}  // namespace kestrova
