/*
 * Has Windows create an empty file under a unique name, keeps only its path and deletes it on
 * destruction.
 */
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "cli/scratch_file.h"
#include "export/export_error.h"

namespace kestrova::cli {

// The user's temporary folder is the user's own.
ScratchFile::ScratchFile() {
  wchar_t folder[MAX_PATH + 1];
  wchar_t name[MAX_PATH];
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) throw ExportError(static_cast<int>(::GetLastError()));
  // With 0 as the number, the call picks an unused name and creates the file itself.
  if (::GetTempFileNameW(folder, L"kes", 0, name) == 0) throw ExportError(static_cast<int>(::GetLastError()));
  path_ = name;
}

ScratchFile::~ScratchFile() { ::DeleteFileW(path_.c_str()); }

}  // namespace kestrova::cli
