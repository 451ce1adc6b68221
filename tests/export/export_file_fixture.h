// What the POSIX export writer's tests share: a fresh folder for each test
// and the few file helpers they read it with.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

#include "export/export_file.h"

namespace kestrova::testing {

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void writeRaw(const fs::path& path, std::string_view bytes, mode_t mode) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ::chmod(path.c_str(), mode);
}

inline mode_t modeOf(const fs::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

inline std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// A fresh folder of its own for each test.
class ExportFileTest : public ::testing::Test {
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

}  // namespace kestrova::testing
