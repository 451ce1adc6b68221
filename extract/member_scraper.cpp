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

void MemberScraper::selectMemberSection() {
  memo1_.forEachLine([this](std::string_view line) {
    // A flag never turns false again, so its test is skipped once it is set.
    if (!sectionBegun_ && isOpeningLine(line)) sectionBegun_ = true;
    if (!sectionEnded_ && isClosingLine(line)) sectionEnded_ = true;
    if (sectionBegun_ && !sectionEnded_) memo2_.appendLine(trim(line));
  });
}

void MemberScraper::scrapeMemberList(ResultList& results) {
  sectionBegun_ = false;
  sectionEnded_ = false;
  selectMemberSection();
  memo2_.deleteFirstLine();  // the opening line

  memberLines_ = memo2_.lines();
  // A row is never longer than its trimmed line plus '|', '@' and the domain.
  results.reserveMore(memberLines_.size(),
                      memo2_.text().size() + memberLines_.size() * mailDomain_.size());
  std::string row;
  for (const std::string_view line : memberLines_) {
    if (memberLineToRow(line, mailDomain_, row)) results.appendRow(row);
  }
}

}  // namespace kestrova
