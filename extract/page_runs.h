// A saved page file brought to local text a run of whole lines at a time
// (about 256 KiB): one conversion pass over many lines costs less than one
// per line, and the lines are then read in place, with room after them for
// the 64-byte reads of the member line conversion.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace kestrova {

inline constexpr std::size_t kPageRunBytes = std::size_t{1} << 18;

class LocalRuns {
 public:
  enum class Encoding { Utf8, CodePage936 };

  // `runBytes` is how much of the page a run takes at most, unless its
  // first line alone is longer; tests set it small to cross run ends often.
  LocalRuns(std::string_view page, Encoding encoding, std::size_t runBytes = kPageRunBytes);

  // The next run of the page's lines in local text, each line with the line
  // end it has in the page (LF or CR LF, none for a last line without one),
  // and kLineOverread readable bytes after it; empty once the page is done.
  // A line longer than a run comes as its first kLineReadLimit bytes of local
  // text (all the scraping reads of it) and its LF. The view holds until the
  // next call.
  std::string_view next();

 private:
  std::string_view page_;
  Encoding encoding_;
  std::size_t runBytes_;
  std::size_t at_ = 0;
  std::unique_ptr<char[]> room_;
};

}  // namespace kestrova
