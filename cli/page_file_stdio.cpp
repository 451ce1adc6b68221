// Page files where no mapping is used (Windows): read whole with the C
// library, standard input in binary mode.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "page_input.h"
#include "program_arguments.h"

namespace kestrova::cli {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

[[noreturn]] void failReading(const std::string& page, int error) {
  throw PageReadError("cannot read " + describePage(page) + ": " + std::strerror(error));
}

}  // namespace

PageFile::PageFile(const std::string& page) {
  std::unique_ptr<std::FILE, FileCloser> opened;
  std::FILE* file = stdin;
  if (page == "-") {
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
#endif
  } else {
    errno = 0;
#ifdef _WIN32
    opened.reset(::_wfopen(pathOfArgument(page).c_str(), L"rb"));
#else
    opened.reset(std::fopen(page.c_str(), "rb"));
#endif
    if (!opened) failReading(page, errno);
    file = opened.get();
  }
  std::unique_ptr<char, decltype(&std::free)> buffer(nullptr, &std::free);
  std::size_t capacity = 0;
  for (;;) {
    if (size_ == capacity) {
      capacity = capacity == 0 ? std::size_t{1} << 16 : capacity * 2;
      char* grown = static_cast<char*>(std::realloc(buffer.get(), capacity));
      if (grown == nullptr) failReading(page, ENOMEM);
      buffer.release();
      buffer.reset(grown);
    }
    const std::size_t got = std::fread(buffer.get() + size_, 1, capacity - size_, file);
    size_ += got;
    if (got == 0) break;
  }
  if (std::ferror(file)) failReading(page, errno);
  data_ = buffer.release();
}

PageFile::~PageFile() { std::free(data_); }

}  // namespace kestrova::cli
