// A page brought to local text a run of whole lines at a time (about 256 KiB
// of the page): one conversion pass over many lines costs less than one per
// line, and the lines are then read in place, with room after them for the
// 64-byte reads of the member line conversion (line_buffer.h).
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace kestrova {

inline constexpr std::size_t kPageRunSize = std::size_t{1} << 18;

class PageRuns {
 public:
  // A saved page file: UTF-8 (a byte-order mark is skipped) read as the
  // browser's text is, or, when the bytes are no valid UTF-8 (decided for
  // the whole page before its first line is read), code page 936.
  explicit PageRuns(std::string_view pageFile, std::size_t runSize = kPageRunSize);
  // The browser's page text (UTF-16; a no-break space reads as a space).
  explicit PageRuns(std::u16string_view pageText, std::size_t runSize = kPageRunSize);

  // The next run of the page's lines in local text, each line with the line
  // end it has in the page (LF or CR LF, none for a last line without one),
  // and kLineOverread readable bytes after it; empty once the page is done.
  // A run takes at most `runSize` bytes (or UTF-16 units) of the page, unless
  // its one line is longer: such a line comes as its first kLineReadLimit
  // bytes of local text (all the scraping reads of it) and its LF. The view
  // holds until the next call.
  std::string_view next();

 private:
  enum class Encoding { Utf8, CodePage936, Utf16 };

  PageRuns(Encoding encoding, std::size_t runSize);
  template <class Char>
  std::string_view nextOf(std::basic_string_view<Char> page);

  Encoding encoding_;
  std::string_view bytes_;     // a page file
  std::u16string_view units_;  // the browser's text
  std::size_t runSize_;
  std::size_t at_ = 0;
  std::unique_ptr<char[]> room_;
};

}  // namespace kestrova
