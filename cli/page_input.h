// Reading the page that kestrova-extract works on.
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kestrova::cli {

// A page that cannot be read; what() names the file and the reason.
class PageReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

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

[[noreturn]] void failReading(const std::string& page, int error);

// Whether the page is a saved HTML page (.html or .htm), which the browser
// engine renders.
bool isHtmlPage(const std::string& page);

// The rendered body text of a saved HTML page (needs the browser engine).
std::u16string renderedTextOfHtmlFile(const std::string& path);

// How a page is named in messages.
std::string describePage(const std::string& page);

}  // namespace kestrova::cli
