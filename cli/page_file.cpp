/*
 * Reads a stream of unknown length into one malloc block and reports failures as PageReadError.
 * The fail functions all end in the failReading overload that takes a string, where the throw is.
 * readWhole calls readSome until it returns 0, and checks the size limit only when the block is
 * full.
 */
#include "cli/page_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "cli/page_input.h"

namespace kestrova::cli {

void failReading(const std::string& page, int error) { failReading(page, std::strerror(error)); }

void failReading(const std::string& page, const std::string& reason) {
  throw PageReadError("cannot read " + describePage(page) + ": " + reason);
}

void failTooLarge(const std::string& page) {
  failReading(page, std::string("the page is larger than ") + kPageSizeLimitText +
                        ", the most kestrova-extract reads");
}

void failNotRegularFile(const std::string& page) {
  failReading(page, "not a regular file; an HTML page is read from a file");
}

ReadBytes readWhole(const std::string& page, const std::function<std::ptrdiff_t(char*, std::size_t)>& readSome) {
  std::unique_ptr<char, decltype(&std::free)> buffer(nullptr, &std::free);
  std::size_t size = 0;
  std::size_t capacity = 0;
  for (;;) {
    if (size == capacity) {
      // One byte beyond the limit tells a page of exactly the limit from a longer one.
      if (size > kPageSizeLimit) failTooLarge(page);
      // 64 KiB at first, doubled up to 1 GiB, then grown by a single byte.
      capacity = capacity == 0 ? std::size_t{1} << 16 : std::min(capacity * 2, kPageSizeLimit + 1);
      char* grown = static_cast<char*>(std::realloc(buffer.get(), capacity));
      if (grown == nullptr) failReading(page, ENOMEM);
      // realloc has already disposed of the old block, so reset must not free it again.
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
