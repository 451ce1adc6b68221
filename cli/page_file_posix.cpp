// Page files on POSIX systems: a regular file (standard input too, when it
// is one) is mapped, so its bytes are read from the page cache with no copy;
// a pipe or terminal is read whole.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "page_input.h"

namespace kestrova::cli {
namespace {

[[noreturn]] void failReading(const std::string& page, int error) {
  throw PageReadError("cannot read " + describePage(page) + ": " + std::strerror(error));
}

}  // namespace

PageFile::PageFile(const std::string& page) {
  const bool standardInput = page == "-";
  const int fd = standardInput ? STDIN_FILENO : ::open(page.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) failReading(page, errno);
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
    const auto size = static_cast<std::size_t>(status.st_size);
    void* mapping = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (mapping != MAP_FAILED) {
      data_ = static_cast<char*>(mapping);
      size_ = size;
      mapped_ = true;
      if (!standardInput) ::close(fd);
      return;
    }
  }
  // Read whole, into a buffer that grows geometrically and is never
  // zero-filled first.
  std::unique_ptr<char, decltype(&std::free)> buffer(nullptr, &std::free);
  std::size_t capacity = 0;
  int error = 0;
  for (;;) {
    if (size_ == capacity) {
      capacity = capacity == 0 ? std::size_t{1} << 16 : capacity * 2;
      char* grown = static_cast<char*>(std::realloc(buffer.get(), capacity));
      if (grown == nullptr) {
        error = ENOMEM;
        break;
      }
      buffer.release();
      buffer.reset(grown);
    }
    const ssize_t got = ::read(fd, buffer.get() + size_, capacity - size_);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      error = got < 0 ? errno : 0;
      break;
    }
    size_ += static_cast<std::size_t>(got);
  }
  if (!standardInput) ::close(fd);
  if (error != 0) failReading(page, error);
  data_ = buffer.release();
}

PageFile::~PageFile() {
  if (mapped_) {
    ::munmap(data_, size_);
  } else {
    std::free(data_);
  }
}

}  // namespace kestrova::cli
