// This build's workbook writer plugin, for tests that write workbooks in
// their own process: a test's folder is not where the programs look for it.
#pragma once

#include <filesystem>

#include "export/export_seams.h"

namespace kestrova::testing {

// The plugin's file where the build puts it, beside kestrova-extract (none
// in a build without libxlsxwriter).
inline std::filesystem::path builtWorkbookWriter() {
  return std::filesystem::path(KESTROVA_BUILT_WORKBOOK_WRITER).lexically_normal();
}

// Has workbooks written with the plugin in `folder` from now on.
inline void useWorkbookWriterIn(const std::filesystem::path& folder) {
  ExportSeams seams = exportSeams();
  seams.workbookWriterFolder = folder;
  setExportSeams(seams);
}

// Has workbooks written with this build's plugin from now on.
inline void useBuiltWorkbookWriter() { useWorkbookWriterIn(builtWorkbookWriter().parent_path()); }

}  // namespace kestrova::testing
