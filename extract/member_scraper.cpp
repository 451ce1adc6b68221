#include "extract/member_scraper.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "extract/byte_masks.h"
#include "extract/local_text.h"
#include "extract/page_text.h"
#include "extract/utf8_check.h"
#include "kestrova/build_texts.h"

namespace kestrova {
namespace {

// The section markers as local text, converted once.
struct Markers {
  std::string memberShow = toLocal(std::string_view("成员秀"));
  std::string addressBook = toLocal(std::string_view("通讯录"));
  std::string toPage = toLocal(std::string_view("到第"));
  std::string pageSpace = toLocal(std::string_view("页 "));
  std::string tencent = toLocal(std::string_view("腾讯"));
};

const Markers& markers() {
  static const Markers instance;
  return instance;
}

bool contains(std::string_view text, std::string_view piece) {
  return !piece.empty() && text.find(piece) != std::string_view::npos;
}

// The section selection, fed the page's lines in order. Before the section,
// a closing line ends the scan (also when it is the opening line too) and an
// opening line opens the section; it is never a member line itself. Inside,
// a closing line ends the scan and every other line, a further opening line
// included, is a member line.
class SectionScan {
 public:
  SectionScan(std::string_view mailDomain, const MemberRowSink& sink)
      : mailDomain_(mailDomain), sink_(sink), row_(rowRoom(kLineReadLimit, mailDomain.size())) {}

  // Takes the next line, read as at most its first 4096 bytes and followed
  // by kLineOverread readable bytes; false once the section has closed, when
  // no later line can matter. `mayClose` false says the line holds no 到第.
  bool takeLine(std::string_view line, bool mayClose = true) {
    if (mayClose && isClosingLine(line)) {
      closed_ = true;
      return false;
    }
    if (!inside_) {
      inside_ = isOpeningLine(line);
    } else if (const std::optional<MemberRow> row = memberRowInPlace(line, mailDomain_, row_.data())) {
      sink_(*row);
    }
    return true;
  }

  MemberSection section() const {
    if (inside_) return MemberSection::Found;
    return closed_ ? MemberSection::ClosedFirst : MemberSection::NoOpeningLine;
  }

 private:
  std::string_view mailDomain_;
  const MemberRowSink& sink_;
  bool inside_ = false;
  bool closed_ = false;
  std::vector<char> row_;
};

MemberRowSink textOnly(const RowSink& sink) {
  return [&sink](const MemberRow& row) { sink(row.text); };
}

// Calls take(line) for each line of a text whose lines end at LF, a CR right
// before the LF belonging to the line end, until take gives false: the
// lines of the text once LF and CR LF are both brought to CR LF. A final line
// end opens no further line.
template <class Char, class Take>
void forEachLfLine(std::basic_string_view<Char> text, Take&& take) {
  const Char* p = text.data();
  const Char* const end = p + text.size();
  while (p < end) {
    const Char* lf = std::char_traits<Char>::find(p, static_cast<std::size_t>(end - p), Char('\n'));
    if (lf == nullptr) {
      take(std::basic_string_view<Char>(p, static_cast<std::size_t>(end - p)));
      return;
    }
    const Char* lineEnd = lf > p && lf[-1] == Char('\r') ? lf - 1 : lf;
    if (!take(std::basic_string_view<Char>(p, static_cast<std::size_t>(lineEnd - p)))) return;
    p = lf + 1;
  }
}

// The same for a run of local text followed by 64 readable bytes, its line
// ends found 64 bytes at a time; gives false when take did.
template <class Take>
bool forEachLineOfRun(std::string_view run, Take&& take) {
  const char* const end = run.data() + run.size();
  const char* lineStart = run.data();
  for (const char* block = run.data(); block < end; block += 64) {
    std::uint64_t lineFeeds = masks::lineFeeds(block);
    if (end - block < 64) lineFeeds &= (std::uint64_t{1} << (end - block)) - 1;
    for (; lineFeeds != 0; lineFeeds &= lineFeeds - 1) {
      const char* const lf = block + std::countr_zero(lineFeeds);
      const char* const lineEnd = lf > lineStart && lf[-1] == '\r' ? lf - 1 : lf;
      if (!take(std::string_view(lineStart, static_cast<std::size_t>(lineEnd - lineStart)))) return false;
      lineStart = lf + 1;
    }
  }
  return lineStart == end || take(std::string_view(lineStart, static_cast<std::size_t>(end - lineStart)));
}

// Calls take(line) for each line of local text whose lines end at CR LF
// only, each cut to its first 4096 bytes, until take gives false.
template <class Take>
void forEachCrLfLine(std::string_view text, Take&& take) {
  const char* p = text.data();
  const char* const end = p + text.size();
  const char* lineStart = p;
  while (lineStart < end) {
    const char* lineEnd = end;
    for (const char* cr = lineStart; cr < end;) {
      cr = static_cast<const char*>(std::memchr(cr, '\r', static_cast<std::size_t>(end - cr)));
      if (cr == nullptr) break;
      if (cr + 1 < end && cr[1] == '\n') {
        lineEnd = cr;
        break;
      }
      ++cr;
    }
    const std::size_t length = static_cast<std::size_t>(lineEnd - lineStart);
    if (!take(std::string_view(lineStart, std::min(length, kLineReadLimit))) || lineEnd == end) return;
    lineStart = lineEnd + 2;
  }
}

// The room a line is converted or copied into: its first 4096 bytes, the
// slack of the conversion and what the member line conversion reads beyond.
struct LineRoom {
  char bytes[kLineReadLimit + std::max(kLineSlack, kLineOverread)];
};

}  // namespace

const std::string& defaultMailDomain() {
  static const std::string domain = toLocal(std::string_view(build_texts::kMailDomain));
  return domain;
}

bool isOpeningLine(std::string_view line) {
  const Markers& m = markers();
  return contains(line, m.memberShow) && contains(line, m.addressBook);
}

bool isClosingLine(std::string_view line) {
  const Markers& m = markers();
  return contains(line, m.toPage) && contains(line, m.pageSpace) && contains(line, m.tencent);
}

MemberSection scrapePageText(std::u16string_view pageText, std::string_view mailDomain, const RowSink& sink) {
  return scrapePageText(pageText, mailDomain, textOnly(sink));
}

MemberSection scrapePageText(std::u16string_view pageText, std::string_view mailDomain, const MemberRowSink& sink) {
  SectionScan scan(mailDomain, sink);
  LineRoom room;
  forEachLfLine(pageText, [&](std::u16string_view line) {
    return scan.takeLine(utf16LineToLocal(line, room.bytes, kLineReadLimit));
  });
  return scan.section();
}

MemberSection scrapePageFile(std::string_view bytes, std::string_view mailDomain, const RowSink& sink) {
  return scrapePageFile(bytes, mailDomain, textOnly(sink));
}

MemberSection scrapePageFile(std::string_view bytes, std::string_view mailDomain, const MemberRowSink& sink,
                             std::size_t runBytes) {
  constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
  if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
  // Whether the page is UTF-8 is decided for the whole page before its
  // first line is read.
  LocalRuns runs(bytes, utf8::isValid(bytes) ? LocalRuns::Encoding::Utf8 : LocalRuns::Encoding::CodePage936,
                 runBytes);
  SectionScan scan(mailDomain, sink);
  // A closing line holds 到第: one search of the run finds the few lines
  // that need the closing test.
  const std::string_view toPage = markers().toPage;
  for (std::string_view run = runs.next(); !run.empty(); run = runs.next()) {
    std::size_t nextToPage = run.find(toPage);
    const auto takeLine = [&](std::string_view line) {
      const auto lineStart = static_cast<std::size_t>(line.data() - run.data());
      if (nextToPage < lineStart) nextToPage = run.find(toPage, lineStart);
      return scan.takeLine(line.substr(0, kLineReadLimit), nextToPage < lineStart + line.size());
    };
    if (!forEachLineOfRun(run, takeLine)) break;
  }
  return scan.section();
}

MemberSection scrapeLocalText(std::string_view localText, std::string_view mailDomain, const RowSink& sink) {
  const MemberRowSink rows = textOnly(sink);
  SectionScan scan(mailDomain, rows);
  LineRoom room;
  forEachCrLfLine(localText, [&](std::string_view line) {
    std::memcpy(room.bytes, line.data(), line.size());
    return scan.takeLine({room.bytes, line.size()});
  });
  return scan.section();
}

MemberSection scrapeMembers(std::u16string_view pageText, ResultList& results, std::string_view mailDomain) {
  // The most the page can give, reserved once so that the list never moves
  // while it grows: a row comes from a line of at least six characters and
  // its line end, and takes at most two bytes a character, '|', '@' and the
  // domain.
  const std::size_t rows = (pageText.size() + 1) / 7;
  results.reserveMore(rows, 2 * pageText.size() + rows * (2 + mailDomain.size()));
  return scrapePageText(pageText, mailDomain, [&results](std::string_view row) { results.appendRow(row); });
}

}  // namespace kestrova
