#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include "export_file.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeRaw(const fs::path& path, std::string_view bytes, mode_t mode) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ::chmod(path.c_str(), mode);
}

mode_t modeOf(const fs::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

class ExportFileTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kestrova-export-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Expects writing `bytes` to `path` to fail with `text`, with the folder
  // left as it was.
  void expectRefused(const fs::path& path, const std::string& text,
                     std::string_view bytes = "new\r\n") {
    const std::set<std::string> before = namesIn(folder_);
    try {
      writeExportFile(path, bytes);
      ADD_FAILURE() << "no error for " << path;
    } catch (const ExportError& error) {
      EXPECT_EQ(error.what(), text);
    }
    EXPECT_EQ(namesIn(folder_), before) << "a file was left behind";
  }

  fs::path folder_;
};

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

TEST_F(ExportFileTest, MissingFolderIsAnInvalidFilename) {
  expectRefused(folder_ / "gone" / "out.txt", "Invalid filename");
  writeRaw(folder_ / "plain", "", 0644);
  expectRefused(folder_ / "plain" / "out.txt", "Invalid filename");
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

}  // namespace
}  // namespace kestrova
