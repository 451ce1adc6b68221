#include "member_scraper.h"

#include "build_texts.h"
#include "local_text.h"
#include "member_line.h"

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

bool contains(std::string_view text, std::string_view part) {
  return !part.empty() && text.find(part) != std::string_view::npos;
}

// The start of the first line of `text` that `isMarkerLine` takes, or npos.
// Every such line holds `marker` in the part of it that is read, so only
// the lines where a search of the whole text meets `marker` are tested: far
// fewer than all. A marker holds no CR or LF, so a hit never straddles a
// line end, and every CR LF before it ends a line.
std::size_t findFirstLine(std::string_view text, std::string_view marker,
                          bool (*isMarkerLine)(std::string_view)) {
  std::size_t from = 0;  // a line start; no line before it is taken
  for (std::size_t hit = text.find(marker); hit != std::string_view::npos; hit = text.find(marker, from)) {
    std::size_t start = hit;
    while (start > from + 1 && !(text[start - 2] == '\r' && text[start - 1] == '\n')) --start;
    if (start == from + 1) start = from;
    const std::size_t end = findLineEnd(text, hit);
    const std::size_t lineEnd = end == std::string_view::npos ? text.size() : end;
    if (isMarkerLine(text.substr(start, std::min(lineEnd - start, LineBuffer::kLineReadLimit)))) return start;
    if (end == std::string_view::npos) break;
    from = end + 2;
  }
  return std::string_view::npos;
}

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

MemberScraper::MemberScraper(std::string mailDomain) : mailDomain_(std::move(mailDomain)) {}

// Line by line, the opening test sets SectionBegun, the closing test sets
// SectionEnded, and a line is copied while the one is set and the other not;
// neither flag is ever cleared. So the lines copied are those from the first
// opening line (the first line, were SectionBegun set already) up to, not
// including, the first closing line, and none when that closing line comes
// first or is the opening line itself. The two lines are found by searching
// for their markers, and only the lines between them are walked.
void MemberScraper::selectMemberSection() {
  const std::string_view text = memo1_.text();
  const std::size_t opening = findFirstLine(text, markers().memberShow, isOpeningLine);
  const std::size_t closing = findFirstLine(text, markers().toPage, isClosingLine);
  const std::size_t first = sectionBegun_ ? 0 : opening;
  const bool endedBefore = sectionEnded_;
  if (opening != std::string_view::npos) sectionBegun_ = true;
  if (closing != std::string_view::npos) sectionEnded_ = true;
  if (endedBefore || first == std::string_view::npos || closing <= first) return;

  const std::string_view section = text.substr(first, closing - first);
  memo2_.reserveMore(section.size() + 2);  // trimmed lines with CR LF take no more
  forEachLine(section, [this](std::string_view line) { memo2_.appendLine(trim(line)); });
}

void MemberScraper::scrapeMemberList(ResultList& results) {
  sectionBegun_ = false;
  sectionEnded_ = false;
  selectMemberSection();
  memo2_.deleteFirstLine();  // the opening line

  // Filled in place: the list keeps its room from scan to scan, and a first
  // scan makes room for lines of 16 bytes (member lines are longer), sparing
  // most regrowth of a list of many megabytes.
  memberLines_.clear();
  memberLines_.reserve(memo2_.text().size() / 16);
  memo2_.forEachLine([this](std::string_view line) { memberLines_.push_back(line); });
  // A row is never longer than its trimmed line plus '|', '@' and the domain.
  results.reserveMore(memberLines_.size(),
                      memo2_.text().size() + memberLines_.size() * mailDomain_.size());
  std::string row;
  for (const std::string_view line : memberLines_) {
    if (memberLineToRow(line, mailDomain_, row)) results.appendRow(row);
  }
}

}  // namespace kestrova
