/*
 * Builds the domain on first use, then the member text from it, and keeps both until the program
 * ends.
 */
#include "ui/result_grid/program_member_text.h"

#include <string_view>

#include "extract/local_text.h"
#include "kestrova/build_texts.h"

namespace kestrova::ui {

const std::string& programMailDomain() {
  static const std::string domain = toLocal(std::string_view(build_texts::kMailDomain));
  return domain;
}

const MemberText& programMemberText() {
  static const MemberText text(programMailDomain());
  return text;
}

}  // namespace kestrova::ui
