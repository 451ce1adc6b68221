// The program's member text: the grid's rows and the export lines with the
// mail domain fixed at build time.
#pragma once

#include <string>

#include "export/member_text.h"

namespace kestrova::ui {

// The mail domain fixed at build time, as local text.
const std::string& programMailDomain();
const MemberText& programMemberText();

}  // namespace kestrova::ui
