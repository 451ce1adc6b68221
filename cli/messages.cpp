#include "cli/messages.h"

namespace kestrova::cli {

void reportProblem(std::string_view utf8) {
  std::string line = "kestrova-extract: ";
  line.append(utf8);
  line.push_back('\n');
  writeMessage(stderr, line);
}

std::string exportFailureText(const ExportError& error) {
  if (const auto known = knownExportErrorText(error.systemError())) return std::string(*known);
  return systemErrorText(error.systemError());
}

std::string memberCountLine(std::size_t members) {
  return std::to_string(members) + (members == 1 ? " member\n" : " members\n");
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
  return {};
}

}  // namespace kestrova::cli
