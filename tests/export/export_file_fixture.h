// What the POSIX export writer's tests share: a fresh folder for each test,
// the few file helpers they read it with, and a write in a child process
// that may be another user or be killed halfway.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "export/export_file.h"
#include "export/export_seams.h"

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

struct ChildWrite {
  // Root, whom no permission binds, writes as the user nobody.
  bool asNormalUser = false;
  // The step at which the writer is killed (SIGKILL), as a user's kill or a
  // power cut would stop it; none: it runs to its end.
  std::optional<ExportFileStep> killedAt;
};

inline std::optional<ExportFileStep> stepToDieAt;  // in the child

// What writing `bytes` to `path` in a child process gives: "" on success,
// else the error's text, or "killed" when it was killed as asked.
inline std::string writeInChild(const fs::path& path, std::string_view bytes, ChildWrite how) {
  uid_t uid = ::geteuid();
  gid_t gid = ::getegid();
  if (how.asNormalUser && uid == 0) {
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) return "no user nobody";
    uid = nobody->pw_uid;
    gid = nobody->pw_gid;
  }
  int ends[2];
  if (::pipe(ends) != 0) return std::strerror(errno);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    std::string outcome;
    if (uid != ::geteuid() && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)) {
      outcome = "cannot become nobody";
    } else {
      stepToDieAt = how.killedAt;
      ExportSeams seams = exportSeams();
      seams.fileStepWatcher = [](ExportFileStep step) {
        if (step == stepToDieAt) ::raise(SIGKILL);
      };
      setExportSeams(seams);
      try {
        writeExportFile(path, bytes);
      } catch (const ExportError& error) {
        outcome = error.what();
      }
    }
    const ssize_t written = ::write(ends[1], outcome.data(), outcome.size());
    ::_exit(written == static_cast<ssize_t>(outcome.size()) ? 0 : 1);
  }
  ::close(ends[1]);
  std::string outcome;
  char chunk[256];
  for (ssize_t got; (got = ::read(ends[0], chunk, sizeof chunk)) > 0;) outcome.append(chunk, static_cast<std::size_t>(got));
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL && how.killedAt) return "killed";
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? outcome : "the child failed";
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
