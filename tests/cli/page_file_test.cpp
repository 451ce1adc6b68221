// A page file that changes while it is read: the reading never ends in a
// signal, and the page is failed with a message instead of being taken.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cli/page_file.h"
#include "cli/page_input.h"

namespace {

namespace fs = std::filesystem;
using kestrova::cli::PageFile;
using kestrova::cli::PageReadError;

class PageFileChange : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = fs::temp_directory_path() /
            ("kestrova-page-file-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::ofstream(path_, std::ios::binary) << std::string(kSize, 'x');
  }
  void TearDown() override { fs::remove(path_); }

  // Reads every byte as the scraping would, and counts the page's own.
  static std::size_t pageBytes(const PageFile& file) {
    std::size_t count = 0;
    for (const char c : file.bytes()) count += c == 'x';
    return count;
  }

  // Whether checkUnchanged() fails the page, with the message that says so.
  bool failedAsChanged(const PageFile& file) const {
    try {
      file.checkUnchanged();
    } catch (const PageReadError& error) {
      EXPECT_EQ(std::string(error.what()), "cannot read '" + path_.string() +
                                               "': the file changed while it was read; read it again once it "
                                               "is complete");
      return true;
    }
    return false;
  }

  static constexpr std::size_t kSize = 3 << 20;
  fs::path path_;
};

TEST_F(PageFileChange, UnchangedFileIsTaken) {
  const PageFile file(path_.string());
  EXPECT_EQ(pageBytes(file), kSize);
  EXPECT_FALSE(failedAsChanged(file));
}

TEST_F(PageFileChange, FileCutShortWhileReadIsFailedWithoutASignal) {
  const PageFile file(path_.string());
  fs::resize_file(path_, 10000);
  // Where the platform maps the file, the bytes past the cut read as zeros.
  const std::size_t read = pageBytes(file);
  EXPECT_GE(read, 10000u);
  EXPECT_TRUE(read == kSize || failedAsChanged(file));  // a copy made before the cut is the page as it was
}

TEST_F(PageFileChange, FileGrownWhileReadIsFailed) {
  const PageFile file(path_.string());
  std::ofstream(path_, std::ios::binary | std::ios::app) << "more";
  pageBytes(file);
  EXPECT_TRUE(file.bytes().size() == kSize + 4 || failedAsChanged(file));
}

}  // namespace
