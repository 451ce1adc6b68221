#include "export/workbook/plugin/library_messages.h"

#include <cstring>

#ifdef _WIN32
#include <io.h>
#define dup _dup
#define dup2 _dup2
#define close _close
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace {

constexpr int kStandardError = 2;

std::mutex keeping;

// The library begins each of its messages so.
bool isLibraryMessage(const char* line) {
  return std::strncmp(line, "[ERROR]", 7) == 0 || std::strncmp(line, "[WARNING]", 9) == 0;
}

}  // namespace

LibraryMessagesHeldBack::LibraryMessagesHeldBack() : oneAtATime_(keeping) {
  std::fflush(stderr);
  // Where no file can be made, the messages go where they would have gone.
  kept_ = std::tmpfile();
  if (kept_ == nullptr) return;
  standardError_ = dup(kStandardError);
  if (standardError_ < 0 || dup2(fileno(kept_), kStandardError) < 0) {
    if (standardError_ >= 0) close(standardError_);
    standardError_ = -1;
    std::fclose(kept_);
    kept_ = nullptr;
  }
}

LibraryMessagesHeldBack::~LibraryMessagesHeldBack() {
  if (kept_ == nullptr) return;
  std::fflush(stderr);
  dup2(standardError_, kStandardError);
  close(standardError_);
  std::rewind(kept_);
  char line[1024];
  bool lineStart = true;
  bool passing = true;
  while (std::fgets(line, sizeof line, kept_) != nullptr) {
    if (lineStart) passing = !isLibraryMessage(line);
    if (passing) std::fputs(line, stderr);
    lineStart = std::strchr(line, '\n') != nullptr;
  }
  std::fflush(stderr);
  std::fclose(kept_);
}
