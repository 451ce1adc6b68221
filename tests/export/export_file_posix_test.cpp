#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include "tests/export/export_file_fixture.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using namespace kestrova::testing;

TEST_F(ExportFileTest, NewFileGetsTheUsualPermissionsUnderTheUmask) {
  const mode_t oldMask = ::umask(027);
  writeExportFile(folder_ / "new.txt", "a\r\n");
  ::umask(oldMask);
  EXPECT_EQ(readFile(folder_ / "new.txt"), "a\r\n");
  EXPECT_EQ(modeOf(folder_ / "new.txt"), 0640u);
}

TEST_F(ExportFileTest, ReplacesAnExistingFileCompletelyAndKeepsItsPermissions) {
  const fs::path target = folder_ / "out.txt";
  writeRaw(target, "a much longer earlier content\r\n", 0664);
  const mode_t oldMask = ::umask(077);  // would make any new file 0600
  writeExportFile(target, "new\r\n");
  ::umask(oldMask);
  EXPECT_EQ(readFile(target), "new\r\n");
  EXPECT_EQ(modeOf(target), 0664u);
  EXPECT_EQ(namesIn(folder_), std::set<std::string>{"out.txt"});
}

TEST_F(ExportFileTest, ThroughASymbolicLinkReplacesTheFileAndKeepsTheLink) {
  writeRaw(folder_ / "real.txt", "old\r\n", 0644);
  fs::create_symlink("real.txt", folder_ / "link.txt");
  writeExportFile(folder_ / "link.txt", "new\r\n");
  EXPECT_TRUE(fs::is_symlink(folder_ / "link.txt"));
  EXPECT_EQ(readFile(folder_ / "real.txt"), "new\r\n");
  EXPECT_EQ(namesIn(folder_), (std::set<std::string>{"link.txt", "real.txt"}));
}

TEST_F(ExportFileTest, PipeIsWrittenIntoNotReplaced) {
  const fs::path pipe = folder_ / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] { received = readFile(pipe); });
  writeExportFile(pipe, "through\r\n");
  reader.join();
  EXPECT_EQ(received, "through\r\n");
  EXPECT_TRUE(fs::is_fifo(pipe));
}

// Read-only means what the permission bits say, also for root, whom the
// kernel would let replace the file.
TEST_F(ExportFileTest, ReadOnlyTargetIsRefusedAndLeftAsItWas) {
  const fs::path target = folder_ / "locked.txt";
  writeRaw(target, "old\r\n", 0444);
  expectRefused(target, "File access denied");
  EXPECT_EQ(readFile(target), "old\r\n");
  EXPECT_EQ(modeOf(target), 0444u);

  ::chmod(target.c_str(), 0644);
  writeExportFile(target, "next\r\n");
  EXPECT_EQ(readFile(target), "next\r\n");
}

// A writer that opens the file by its name, as a workbook library does: what
// it fills takes the target's place as bytes do, and only once complete.
TEST_F(ExportFileTest, FileFilledByNameReplacesTheTargetOnlyWhenComplete) {
  const fs::path target = folder_ / "out.xlsx";
  writeRaw(target, "earlier", 0640);
  writeExportFile(target, [](const fs::path& file) { std::ofstream(file, std::ios::binary) << "new"; });
  EXPECT_EQ(readFile(target), "new");
  EXPECT_EQ(modeOf(target), 0640u);

  EXPECT_THROW(writeExportFile(target,
                               [](const fs::path& file) {
                                 std::ofstream(file, std::ios::binary) << "half";
                                 throw ExportError(ENOSPC);
                               }),
               ExportError);
  EXPECT_EQ(readFile(target), "new");
  EXPECT_EQ(namesIn(folder_), std::set<std::string>{"out.xlsx"});
}

TEST_F(ExportFileTest, MissingFolderIsAnInvalidFilename) {
  expectRefused(folder_ / "gone" / "out.txt", "Invalid filename");
  writeRaw(folder_ / "plain", "", 0644);
  expectRefused(folder_ / "plain" / "out.txt", "Invalid filename");
}

std::string writeAsNormalUser(const fs::path& path, std::string_view bytes) {
  return writeInChild(path, bytes, {.asNormalUser = true, .killedAt = std::nullopt});
}

// A writable file in a folder its user may not add files to: no temporary
// file can be made beside it, so it is written in place, as a plain write
// would; a new file there stays refused.
TEST_F(ExportFileTest, WritableFileInAFolderThatTakesNoNewFileIsWrittenInPlace) {
  const fs::path target = folder_ / "out.txt";
  writeRaw(target, "a much longer earlier content\r\n", 0666);
  ::chmod(folder_.c_str(), 0555);

  EXPECT_EQ(writeAsNormalUser(target, "new\r\n"), "");
  EXPECT_EQ(writeAsNormalUser(folder_ / "other.txt", "new\r\n"), "File access denied");
  ::chmod(folder_.c_str(), 0755);

  EXPECT_EQ(readFile(target), "new\r\n");
  EXPECT_EQ(modeOf(target), 0666u);
  EXPECT_EQ(namesIn(folder_), std::set<std::string>{"out.txt"});
}

TEST(ExportErrorText, MapsSystemErrorNumbersToTheUsersTexts) {
  const std::pair<int, std::string> cases[] = {
      {ENOENT, "Invalid filename"},     {ENOTDIR, "Invalid filename"},
      {EACCES, "File access denied"},   {EPERM, "File access denied"},
      {EROFS, "File access denied"},    {EMFILE, "Too many open files"},
      {ENFILE, "Too many open files"},  {ENOSPC, "Disk full"},
      {EDQUOT, "Disk full"},            {EIO, "I/O error " + std::to_string(EIO)},
  };
  for (const auto& [number, text] : cases) {
    const ExportError error(number);
    EXPECT_EQ(error.what(), text) << std::strerror(number);
    EXPECT_EQ(error.systemError(), number);
  }
}

}  // namespace
}  // namespace kestrova
