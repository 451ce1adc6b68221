// The bytes of an export file of the whole result list: local text (code
// page 936), every line ended by CR LF, no byte-order mark; the lines are
// those of member_text.h.
#pragma once

#include <string>

#include "export/member_text.h"
#include "extract/result_list.h"

namespace kestrova {

// The header of the format, then every member's line.
std::string exportText(const ResultList& results, ExportFormat format, const MemberText& text);

}  // namespace kestrova
