#include "extract/page_runs.h"

#include <algorithm>
#include <cstring>

#include "extract/line_buffer.h"
#include "extract/page_text.h"
#include "extract/utf8_check.h"

namespace kestrova {
namespace {

// Just past the last LF in `text`, or nullptr when it has none.
template <class Char>
const Char* afterLastLf(std::basic_string_view<Char> text) {
  const std::size_t at = text.rfind(Char('\n'));
  return at == std::basic_string_view<Char>::npos ? nullptr : text.data() + at + 1;
}

// A line without its line end, as the scraping reads it.
template <class Char>
std::basic_string_view<Char> withoutLineEnd(std::basic_string_view<Char> line) {
  if (line.ends_with(Char('\n'))) line.remove_suffix(1);
  if (line.ends_with(Char('\r'))) line.remove_suffix(1);
  return line;
}

std::string_view withoutByteOrderMark(std::string_view bytes) {
  constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
  if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
  return bytes;
}

}  // namespace

PageRuns::PageRuns(Encoding encoding, std::size_t runSize)
    : encoding_(encoding),
      runSize_(std::max<std::size_t>(runSize, 1)),
      // A code page 936 or UTF-8 byte, or a UTF-16 unit, gives two bytes of
      // local text at most; a long line gives kLineReadLimit and its LF.
      room_(new char[2 * std::max(runSize_, kLineReadLimit + 1) + std::max(kLineSlack, kLineOverread)]) {}

PageRuns::PageRuns(std::string_view pageFile, std::size_t runSize)
    : PageRuns(utf8::isValid(withoutByteOrderMark(pageFile)) ? Encoding::Utf8 : Encoding::CodePage936, runSize) {
  bytes_ = withoutByteOrderMark(pageFile);
}

PageRuns::PageRuns(std::u16string_view pageText, std::size_t runSize) : PageRuns(Encoding::Utf16, runSize) {
  units_ = pageText;
}

std::string_view PageRuns::next() {
  return encoding_ == Encoding::Utf16 ? nextOf(units_) : nextOf(bytes_);
}

template <class Char>
std::string_view PageRuns::nextOf(std::basic_string_view<Char> page) {
  const std::basic_string_view<Char> rest = page.substr(at_);
  if (rest.empty()) return {};
  char* const out = room_.get();
  char* end = nullptr;
  const Char* const runEnd =
      rest.size() <= runSize_ ? rest.data() + rest.size() : afterLastLf(rest.substr(0, runSize_));
  if (runEnd != nullptr) {
    const auto run = rest.substr(0, static_cast<std::size_t>(runEnd - rest.data()));
    if constexpr (sizeof(Char) == 2) {
      end = utf16RunToLocal(run, out);
    } else {
      end = encoding_ == Encoding::Utf8 ? utf8RunToLocal(run, out) : codePage936RunToLocal(run, out);
    }
    at_ += run.size();
  } else {
    // One line longer than a run.
    const std::size_t lineEnd = rest.find(Char('\n'));
    const auto line = rest.substr(0, lineEnd == std::basic_string_view<Char>::npos ? rest.size() : lineEnd + 1);
    std::string_view local;
    if constexpr (sizeof(Char) == 2) {
      local = utf16LineToLocal(withoutLineEnd(line), out, kLineReadLimit);
    } else {
      auto* const convert = encoding_ == Encoding::Utf8 ? utf8LineToLocal : codePage936LineToLocal;
      local = convert(withoutLineEnd(line), out, kLineReadLimit);
    }
    std::memmove(out, local.data(), local.size());
    end = out + local.size();
    if (line.ends_with(Char('\n'))) *end++ = '\n';
    at_ += line.size();
  }
  std::memset(end, 0, kLineOverread);  // read, never used
  return {out, static_cast<std::size_t>(end - out)};
}

}  // namespace kestrova
