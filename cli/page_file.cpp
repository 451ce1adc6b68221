#include "cli/page_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "cli/page_input.h"

namespace kestrova::cli {

void failReading(const std::string& page, int error) {
  throw PageReadError("cannot read " + describePage(page) + ": " + std::strerror(error));
}

ReadBytes readWhole(const std::string& page, const std::function<std::ptrdiff_t(char*, std::size_t)>& readSome) {
  std::unique_ptr<char, decltype(&std::free)> buffer(nullptr, &std::free);
  std::size_t size = 0;
  std::size_t capacity = 0;
  for (;;) {
    if (size == capacity) {
      capacity = capacity == 0 ? std::size_t{1} << 16 : capacity * 2;
      char* grown = static_cast<char*>(std::realloc(buffer.get(), capacity));
      if (grown == nullptr) failReading(page, ENOMEM);
      buffer.release();
      buffer.reset(grown);
    }
    const std::ptrdiff_t got = readSome(buffer.get() + size, capacity - size);
    if (got < 0) failReading(page, errno);
    if (got == 0) return {buffer.release(), size};
    size += static_cast<std::size_t>(got);
  }
}

}  // namespace kestrova::cli
