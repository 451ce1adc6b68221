// Page files on POSIX systems: a regular file (standard input too, when it
// is one) is mapped, so its bytes are read from the page cache with no copy;
// a pipe or terminal is read whole.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "cli/page_file.h"

namespace kestrova::cli {
namespace {

// Closes the page's file when the page is read, whatever way; standard input
// stays open.
struct FileCloser {
  int fd;
  ~FileCloser() {
    if (fd != STDIN_FILENO) ::close(fd);
  }
};

}  // namespace

PageFile::PageFile(const std::string& page) {
  const bool standardInput = page == "-";
  const int fd = standardInput ? STDIN_FILENO : ::open(page.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) failReading(page, errno);
  const FileCloser closer{fd};
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
    const auto size = static_cast<std::size_t>(status.st_size);
    void* mapping = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (mapping != MAP_FAILED) {
      data_ = static_cast<char*>(mapping);
      size_ = size;
      mapped_ = true;
      return;
    }
  }
  // A pipe or terminal is read whole.
  const ReadBytes read = readWhole(page, [fd](char* into, std::size_t room) -> std::ptrdiff_t {
    for (;;) {
      const ssize_t got = ::read(fd, into, room);
      if (got >= 0 || errno != EINTR) return got;
    }
  });
  data_ = read.data;
  size_ = read.size;
}

PageFile::~PageFile() {
  if (mapped_) {
    ::munmap(data_, size_);
  } else {
    std::free(data_);
  }
}

}  // namespace kestrova::cli
