/*
 * Words the program's messages as UTF-8. The notices and the count line come back as strings for
 * the caller to write; only reportProblem writes, through writeMessage to standard error.
 * Functions with nothing to tell return an empty result. reportProblem, helpHint and
 * memberCountLine end their own line, while the notices carry no line break.
 */
#include "cli/messages.h"

namespace kestrova::cli {

void reportProblem(std::string_view utf8) {
  std::string line = "kestrova-extract: ";
  line.append(utf8);
  line.push_back('\n');
  writeMessage(stderr, line);
}

std::string exportFailureText(const ExportError& error) {
  if (error.hasOwnText()) return error.what();
  if (const auto known = knownExportErrorText(error.systemError())) return std::string(*known);
  return systemErrorText(error.systemError());
}

std::string helpHint() { return "Try 'kestrova-extract --help' for more information.\n"; }

std::string memberSectionNotice(MemberSection section) {
  switch (section) {
    case MemberSection::Found: return {};
    case MemberSection::NoOpeningLine: return "no member section: no line holds both 成员秀 and 通讯录";
    case MemberSection::ClosedFirst:
      return "no member section: it ends (a line with 到第, \"页 \" and 腾讯) before it begins "
             "(a line with both 成员秀 and 通讯录)";
  }
  // Reached only by a value outside the enumerators, which gives no notice, like Found.
  return {};
}

std::vector<std::string> memberPageNotices(const MemberPageFound& page) {
  std::vector<std::string> notices;
  const std::string kind(describeShape(page.shape));
  // This test also keeps the unsigned subtraction from wrapping: 10 rows with 8 members report 2
  // of 10 left out.
  if (page.members < page.rows) {
    notices.push_back(std::to_string(page.rows - page.members) + " of the " + kind + "'s " + std::to_string(page.rows) +
                      " rows left out: " + (page.rows - page.members == 1 ? "its" : "their") +
                      " QQ number is not 5 to 11 digits starting with 1-9");
  }
  // Compared with rows, not members, so that a row left out above is not also reported as never
  // loaded.
  if (page.announcedCount && *page.announcedCount > page.rows) {
    notices.push_back("the " + kind + " holds " + std::to_string(page.rows) + " of the group's " +
                      std::to_string(*page.announcedCount) +
                      " members: only the rows loaded when it was saved");
  }
  return notices;
}

std::string memberCountLine(std::size_t members, const std::optional<MemberPageFound>& page) {
  std::string line = std::to_string(members) + (members == 1 ? " member" : " members");
  if (page) line.append(" from a ").append(describeShape(page->shape));
  line.push_back('\n');
  return line;
}

}  // namespace kestrova::cli
