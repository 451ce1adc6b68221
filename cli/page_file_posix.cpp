// Page files on POSIX systems: a regular file (standard input too, when it
// is one) is mapped, so its bytes are read from the page cache with no copy;
// a pipe, terminal or device is read whole.
//
// A mapped file that another program cuts short meanwhile would end the
// process with SIGBUS at the first byte past the cut. While a page is
// mapped, a handler puts zero pages in place of the lost part instead (the
// reading goes on, on zeros) and notes it, and checkUnchanged() then fails
// the page with a clear message.
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "cli/page_file.h"

namespace kestrova::cli {
namespace {

// Closes the page's file when the page is read, whatever way; standard input
// stays open.
struct FileCloser {
  int fd;
  bool keep = false;
  ~FileCloser() {
    if (!keep && fd != STDIN_FILENO) ::close(fd);
  }
};

// The one mapping the handler looks after; set only while no other is.
char* volatile guardedStart = nullptr;
volatile std::size_t guardedSize = 0;
volatile sig_atomic_t guardedCutShort = 0;
std::uintptr_t pageSize = 0;
struct sigaction earlierBusAction {};

void onBusError(int, siginfo_t* info, void*) {
  const auto start = reinterpret_cast<std::uintptr_t>(guardedStart);
  const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  if (start != 0 && address >= start && address < start + guardedSize) {
    // Zeros from the faulting page to the end of the mapping.
    const std::uintptr_t from = address & ~(pageSize - 1);
    const int savedErrno = errno;
    void* zeros = ::mmap(reinterpret_cast<void*>(from), start + guardedSize - from, PROT_READ,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    errno = savedErrno;
    if (zeros != MAP_FAILED) {
      guardedCutShort = 1;
      return;
    }
  }
  // Not the page's: the earlier action takes the repeated fault.
  ::sigaction(SIGBUS, &earlierBusAction, nullptr);
}

// Starts looking after the mapping; false when another is looked after.
bool guardMapping(char* start, std::size_t size) {
  if (guardedStart != nullptr) return false;
  pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  struct sigaction action {};
  action.sa_sigaction = onBusError;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  if (::sigaction(SIGBUS, &action, &earlierBusAction) != 0) return false;
  guardedCutShort = 0;
  guardedSize = size;
  guardedStart = start;
  return true;
}

void endGuard() {
  guardedStart = nullptr;
  guardedSize = 0;
  ::sigaction(SIGBUS, &earlierBusAction, nullptr);
}

long long modificationTime(const struct stat& status) {
  return static_cast<long long>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

}  // namespace

PageFile::PageFile(const std::string& page, Kind kind) : page_(page) {
  const bool standardInput = page == "-";
  // Not blocking, so that a FIFO given as an HTML page is refused at once
  // instead of waiting for a writer.
  const int flags = O_RDONLY | O_CLOEXEC | (kind == Kind::RegularFile ? O_NONBLOCK : 0);
  const int fd = standardInput ? STDIN_FILENO : ::open(page.c_str(), flags);
  if (fd < 0) failReading(page, errno);
  FileCloser closer{fd};
  struct stat status {};
  const bool statusKnown = ::fstat(fd, &status) == 0;
  if (kind == Kind::RegularFile && !(statusKnown && S_ISREG(status.st_mode))) failNotRegularFile(page);
  if (statusKnown && S_ISREG(status.st_mode) && status.st_size > 0) {
    if (static_cast<unsigned long long>(status.st_size) > kPageSizeLimit) failTooLarge(page);
    const auto size = static_cast<std::size_t>(status.st_size);
    void* mapping = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (mapping != MAP_FAILED) {
      if (guardMapping(static_cast<char*>(mapping), size)) {
        data_ = static_cast<char*>(mapping);
        size_ = size;
        mapped_ = true;
        fd_ = fd;
        closer.keep = true;
        modified_ = modificationTime(status);
        return;
      }
      ::munmap(mapping, size);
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
    endGuard();
    ::munmap(data_, size_);
    if (fd_ != STDIN_FILENO) ::close(fd_);
  } else {
    std::free(data_);
  }
}

void PageFile::checkUnchanged() const {
  if (!mapped_) return;  // what was read is what the stream gave
  struct stat status {};
  if (guardedCutShort != 0 || ::fstat(fd_, &status) != 0 ||
      static_cast<std::size_t>(status.st_size) != size_ || modificationTime(status) != modified_) {
    failReading(page_, "the file changed while it was read; read it again once it is complete");
  }
}

}  // namespace kestrova::cli
