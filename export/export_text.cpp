/*
 * Builds the whole export in one string; an empty list gives the header alone, empty except for
 * CSV.
 */
#include "export/export_text.h"

namespace kestrova {

std::string exportText(const ResultList& results, ExportFormat format, const MemberText& text) {
  std::string out = MemberText::header(format);
  for (std::size_t i = 0; i < results.resultCount(); ++i) text.appendLine(out, results.recordAt(i), format);
  return out;
}

}  // namespace kestrova
