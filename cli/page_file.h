// A page file's bytes, read once, for kestrova-extract.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace kestrova::cli {

// The most of a page that is read: an endless stream (/dev/zero) or a file
// this large is refused.
inline constexpr std::size_t kPageSizeLimit = std::size_t{1} << 30;
inline constexpr const char* kPageSizeLimitText = "1 GiB";

// The bytes of a page file, read once: a regular file is mapped into memory
// where the platform can, anything else ("-" is standard input) read whole.
// A file that is cut short while it is mapped reads as zeros from the cut
// on, and checkUnchanged() says so.
class PageFile {
 public:
  enum class Kind {
    AnyStream,    // a file, a pipe, a terminal, a device
    RegularFile,  // a regular file only: anything else is refused before it is opened for reading
  };
  // Throws PageReadError when the page cannot be read.
  explicit PageFile(const std::string& page, Kind kind = Kind::AnyStream);
  ~PageFile();
  PageFile(const PageFile&) = delete;
  PageFile& operator=(const PageFile&) = delete;

  std::string_view bytes() const { return {data_, size_}; }

  // Throws PageReadError when the file changed while its bytes were read
  // (cut short, grown or written to), so that what was read is not taken
  // for the page.
  void checkUnchanged() const;

 private:
  std::string page_;
  char* data_ = nullptr;
  std::size_t size_ = 0;
  bool mapped_ = false;
  int fd_ = -1;  // a mapped file, kept open to see whether it changed
  long long modified_ = 0;  // when it was last written, as first seen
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
// Throws PageReadError naming `page` and `reason`.
[[noreturn]] void failReading(const std::string& page, const std::string& reason);
// Throws PageReadError for a page larger than kPageSizeLimit.
[[noreturn]] void failTooLarge(const std::string& page);
// Throws PageReadError for an HTML page that is no regular file.
[[noreturn]] void failNotRegularFile(const std::string& page);

}  // namespace kestrova::cli
