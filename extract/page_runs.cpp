#include "extract/page_runs.h"

#include <algorithm>
#include <cstring>

#include "extract/member_line.h"
#include "extract/member_scraper.h"
#include "extract/page_text.h"

namespace kestrova {
namespace {

// Just past the last LF in `text`, or nullptr when it has none.
const char* afterLastLf(std::string_view text) {
  const std::size_t at = text.rfind('\n');
  return at == std::string_view::npos ? nullptr : text.data() + at + 1;
}

// A line without its line end, as the scraping reads it.
std::string_view withoutLineEnd(std::string_view line) {
  if (line.ends_with('\n')) line.remove_suffix(1);
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

}  // namespace

LocalRuns::LocalRuns(std::string_view page, Encoding encoding, std::size_t runBytes)
    : page_(page),
      encoding_(encoding),
      runBytes_(std::max<std::size_t>(runBytes, 1)),
      // A code page 936 or UTF-8 byte gives two bytes of local text at most;
      // a long line gives kLineReadLimit and its LF.
      room_(new char[2 * std::max(runBytes_, kLineReadLimit + 1) + std::max(kLineSlack, kLineOverread)]) {}

std::string_view LocalRuns::next() {
  const std::string_view rest = page_.substr(at_);
  if (rest.empty()) return {};
  char* const out = room_.get();
  char* end = nullptr;
  const char* const runEnd =
      rest.size() <= runBytes_ ? rest.data() + rest.size() : afterLastLf(rest.substr(0, runBytes_));
  if (runEnd != nullptr) {
    const std::string_view run = rest.substr(0, static_cast<std::size_t>(runEnd - rest.data()));
    end = encoding_ == Encoding::Utf8 ? utf8RunToLocal(run, out) : codePage936RunToLocal(run, out);
    at_ += run.size();
  } else {
    // One line longer than a run.
    const std::size_t lineEnd = rest.find('\n');
    const std::string_view line = rest.substr(0, lineEnd == std::string_view::npos ? rest.size() : lineEnd + 1);
    auto* const convert = encoding_ == Encoding::Utf8 ? utf8LineToLocal : codePage936LineToLocal;
    const std::string_view local = convert(withoutLineEnd(line), out, kLineReadLimit);
    std::memmove(out, local.data(), local.size());
    end = out + local.size();
    if (line.ends_with('\n')) *end++ = '\n';
    at_ += line.size();
  }
  std::memset(end, 0, kLineOverread);  // read, never used
  return {out, static_cast<std::size_t>(end - out)};
}

}  // namespace kestrova
