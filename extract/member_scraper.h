// Member list scraping: cuts the member section out of the page text in
// memo1 by its marker lines and turns each member line into a row.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "line_buffer.h"
#include "result_list.h"

namespace kestrova {

// The mail domain fixed at build time, as local text.
const std::string& defaultMailDomain();

class MemberScraper {
 public:
  explicit MemberScraper(std::string mailDomain = defaultMailDomain());

  // memo1 takes the page text; memo2 collects the member section.
  LineBuffer& memo1() { return memo1_; }
  LineBuffer& memo2() { return memo2_; }
  const LineBuffer& memo1() const { return memo1_; }
  const LineBuffer& memo2() const { return memo2_; }

  // Scans memo1 (memo2 empty on entry) and appends every member row to
  // `results`, in page order. Memo2, the member lines and both flags are
  // rewritten; nothing of an earlier scan counts. The caller shows the count.
  void scrapeMemberList(ResultList& results);
  // Copies the section from memo1 to memo2, opening line first.
  void selectMemberSection();

  bool sectionBegun() const { return sectionBegun_; }
  bool sectionEnded() const { return sectionEnded_; }
  // The member-section lines of the last scan; they view memo2's text and
  // stay valid until the next scan or change of memo2.
  const std::vector<std::string_view>& memberLines() const { return memberLines_; }
  const std::string& mailDomain() const { return mailDomain_; }

 private:
  std::string mailDomain_;
  LineBuffer memo1_;
  LineBuffer memo2_;
  std::vector<std::string_view> memberLines_;
  bool sectionBegun_ = false;
  bool sectionEnded_ = false;
};

// The marker tests, on a line as it stands (untrimmed).
bool isOpeningLine(std::string_view line);
bool isClosingLine(std::string_view line);

}  // namespace kestrova
