// libxlsxwriter reports its failures by printing to standard error
// ("[ERROR][packager.c:1541]: ..."), where they would reach the user's
// terminal ahead of the program's own message, which says the same in the
// program's words. The library has no setting to keep them to itself.
#pragma once

#include <cstdio>
#include <mutex>

// While one lives, standard error goes to a temporary file; when it goes,
// every line written meanwhile goes on to standard error but the library's
// own, so that nothing another thread wrote is lost. One at a time.
class LibraryMessagesHeldBack {
 public:
  LibraryMessagesHeldBack();
  ~LibraryMessagesHeldBack();
  LibraryMessagesHeldBack(const LibraryMessagesHeldBack&) = delete;
  LibraryMessagesHeldBack& operator=(const LibraryMessagesHeldBack&) = delete;

 private:
  std::lock_guard<std::mutex> oneAtATime_;
  std::FILE* kept_ = nullptr;
  int standardError_ = -1;  // a duplicate of the real one while kept
};
