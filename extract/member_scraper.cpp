#include "extract/member_scraper.h"

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "extract/byte_masks.h"
#include "extract/line_buffer.h"
#include "extract/local_text.h"
#include "extract/member_line.h"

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
  explicit SectionScan(const MemberSink& sink) : sink_(sink), fields_(recordRoom(kLineReadLimit)) {}

  // Takes the next line, read as at most its first 4096 bytes and followed
  // by kLineOverread readable bytes; false once the section has closed, when
  // no later line can matter. `mayClose` false says the line holds no 到第.
  bool takeLine(std::string_view line, bool mayClose) {
    if (mayClose && isClosingLine(line)) {
      closed_ = true;
      return false;
    }
    if (!inside_) {
      inside_ = isOpeningLine(line);
    } else if (const std::optional<MemberRecord> member = memberRecordInPlace(line, fields_.data())) {
      sink_(*member);
    }
    return true;
  }

  MemberSection section() const {
    if (inside_) return MemberSection::Found;
    return closed_ ? MemberSection::ClosedFirst : MemberSection::NoOpeningLine;
  }

 private:
  const MemberSink& sink_;
  bool inside_ = false;
  bool closed_ = false;
  std::vector<char> fields_;  // where each member's fields are written
};

// Calls take(line) for each line of a run of local text followed by 64
// readable bytes, its line ends (LF, a CR right before it belonging to the
// line end) found 64 bytes at a time; gives false when take did. A final line
// end opens no further line.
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

}  // namespace

bool isOpeningLine(std::string_view line) {
  const Markers& m = markers();
  return contains(line, m.memberShow) && contains(line, m.addressBook);
}

bool isClosingLine(std::string_view line) {
  const Markers& m = markers();
  return contains(line, m.toPage) && contains(line, m.pageSpace) && contains(line, m.tencent);
}

MemberSection scrapeRuns(PageRuns& page, const MemberSink& sink) {
  SectionScan scan(sink);
  // A closing line holds 到第: one search of the run finds the few lines
  // that need the closing test.
  const std::string_view toPage = markers().toPage;
  for (std::string_view run = page.next(); !run.empty(); run = page.next()) {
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

MemberSection scrapePageText(std::u16string_view pageText, const MemberSink& sink) {
  PageRuns page(pageText);
  return scrapeRuns(page, sink);
}

MemberSection scrapePageFile(std::string_view bytes, const MemberSink& sink) {
  PageRuns page(bytes);
  return scrapeRuns(page, sink);
}

MemberSection scrapeMembers(std::u16string_view pageText, ResultList& results) {
  // The most the page can give, reserved once so that the list never moves
  // while it grows: a member comes from a line of at least six characters and
  // its line end, and takes at most two bytes a character.
  const std::size_t members = (pageText.size() + 1) / 7;
  results.reserveMore(members, 2 * pageText.size());
  return scrapePageText(pageText, [&results](const MemberRecord& member) { results.appendRecord(member); });
}

}  // namespace kestrova
