// Finds and loads the workbook writer plugin (workbook_writer_plugin.h) when
// the first workbook is written: in the folder that the build names relative
// to the program's own, libexec/kestrova beside bin/ in an installation and
// in the build tree (on Windows a "kestrova" folder beside the programs).
#pragma once

#include <stdexcept>

#include "export/workbook/workbook_writer_plugin.h"

namespace kestrova {

// The plugin is missing or does not load; the text says which, for the user.
class WorkbookWriterUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The plugin's writer, which stays loaded until the program ends (a test
// that chooses another folder, export_seams.h, gets that folder's). Throws
// WorkbookWriterUnavailable when it is missing or does not load, and tries
// again on the next call.
const KestrovaWorkbookWriter& workbookWriter();

}  // namespace kestrova
