// A page file's bytes, read once, for kestrova-extract.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace kestrova::cli {

// The bytes of a page file, read once: a regular file is mapped into memory
// where the platform can, anything else ("-" is standard input) read whole.
class PageFile {
 public:
  // Throws PageReadError when the page cannot be read.
  explicit PageFile(const std::string& page);
  ~PageFile();
  PageFile(const PageFile&) = delete;
  PageFile& operator=(const PageFile&) = delete;

  std::string_view bytes() const { return {data_, size_}; }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  bool mapped_ = false;
};

// Reads a stream whole into memory from malloc (the PageFile's to free),
// grown geometrically and never zero-filled first. `readSome(into, room)`
// gives the bytes it read, 0 at the end, or -1 with errno set on failure;
// throws PageReadError naming `page` on failure.
struct ReadBytes {
  char* data;
  std::size_t size;
};
ReadBytes readWhole(const std::string& page, const std::function<std::ptrdiff_t(char*, std::size_t)>& readSome);

// Throws PageReadError naming `page` and the reason `error` (an errno value).
[[noreturn]] void failReading(const std::string& page, int error);

}  // namespace kestrova::cli
