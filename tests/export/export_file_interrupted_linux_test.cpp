// What an export that is killed halfway leaves on disk: the writer runs in a
// child process that kills itself at a chosen step, and the folder is looked
// at afterwards.
#include <gtest/gtest.h>

#include <string>

#include "tests/export/export_file_fixture.h"

namespace kestrova {
namespace {

using namespace kestrova::testing;

const char kOldContent[] = "10000001@qq.com\r\n10000002@qq.com\r\n10000003@qq.com\r\n";
const char kNewContent[] = "20000001@qq.com\r\n";

// Killed once the whole content is written, just before it would take the
// target's place: the target is as it was, and no file holding the members'
// addresses is left beside it.
TEST_F(ExportFileTest, KilledWriterLeavesNoTemporaryFile) {
  for (const bool replacing : {false, true}) {
    SCOPED_TRACE(replacing ? "replacing a file" : "a new file");
    const fs::path target = folder_ / "out.txt";
    fs::remove(target);
    if (replacing) writeRaw(target, kOldContent, 0644);
    const std::set<std::string> before = namesIn(folder_);

    EXPECT_EQ(writeInChild(target, kNewContent, {.asNormalUser = false, .killedAt = ExportFileStep::TemporaryWritten}), "killed");
    EXPECT_EQ(namesIn(folder_), before);
    if (replacing) {
      EXPECT_EQ(readFile(target), kOldContent);
    }
  }
}

// The writer refuses unnamed temporary files while this lives, and takes them
// again when the test ends, however it ends.
class UnnamedTemporaryFilesRefused {
 public:
  UnnamedTemporaryFilesRefused() : before_(exportSeams()) {
    ExportSeams refusing = before_;
    refusing.unnamedTemporaryFilesRefused = true;
    setExportSeams(refusing);
  }
  ~UnnamedTemporaryFilesRefused() { setExportSeams(before_); }
  UnnamedTemporaryFilesRefused(const UnnamedTemporaryFilesRefused&) = delete;
  UnnamedTemporaryFilesRefused& operator=(const UnnamedTemporaryFilesRefused&) = delete;

 private:
  const ExportSeams before_;
};

// Where the file system has no unnamed files the temporary file is named
// from the start: exports still replace their target whole, and only a kill
// leaves that file behind (which the unnamed file above avoids).
TEST_F(ExportFileTest, FileSystemWithoutUnnamedFilesStillGetsWholeReplacements) {
  const UnnamedTemporaryFilesRefused refused;
  const fs::path target = folder_ / "out.txt";
  writeRaw(target, kOldContent, 0640);
  writeExportFile(target, kNewContent);
  EXPECT_EQ(readFile(target), kNewContent);
  EXPECT_EQ(modeOf(target), 0640u);
  EXPECT_EQ(namesIn(folder_), std::set<std::string>{"out.txt"});

  EXPECT_EQ(writeInChild(target, kOldContent, {.asNormalUser = false, .killedAt = ExportFileStep::TemporaryWritten}), "killed");
  EXPECT_EQ(readFile(target), kNewContent);
  EXPECT_EQ(namesIn(folder_).size(), 2u) << "the named temporary file was expected to stay";
}

// A writable file in a folder that takes no new file is written where it
// is. Killed before a byte is written it keeps its old content whole; killed
// after the writing it holds the new content followed by the old content's
// rest, cut to length only by the step that was not reached. Never empty.
TEST_F(ExportFileTest, KilledInPlaceWriteLeavesNoEmptiedFile) {
  const std::string oldContent = kOldContent;
  const std::string newContent = kNewContent;
  const struct {
    ExportFileStep step;
    std::string left;
  } cases[] = {
      {ExportFileStep::InPlaceOpened, oldContent},
      {ExportFileStep::InPlaceWritten, newContent + oldContent.substr(newContent.size())},
  };
  const fs::path target = folder_ / "out.txt";
  for (const auto& [step, left] : cases) {
    SCOPED_TRACE(static_cast<int>(step));
    ::chmod(folder_.c_str(), 0755);
    writeRaw(target, oldContent, 0666);
    ::chmod(folder_.c_str(), 0555);
    EXPECT_EQ(writeInChild(target, newContent, {.asNormalUser = true, .killedAt = step}), "killed");
    EXPECT_EQ(readFile(target), left);
    EXPECT_EQ(namesIn(folder_), std::set<std::string>{"out.txt"});
  }
  // Run to its end, the same write leaves the new content alone.
  EXPECT_EQ(writeInChild(target, newContent, {.asNormalUser = true, .killedAt = std::nullopt}), "");
  ::chmod(folder_.c_str(), 0755);
  EXPECT_EQ(readFile(target), newContent);
}

}  // namespace
}  // namespace kestrova
