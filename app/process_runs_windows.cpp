/*
 * Opens the process by its id and reads its exit code, counting an unclear answer as still
 * running.
 */
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "app/stale_settings_folders.h"

namespace kestrova::app {

bool processRuns(qint64 pid) {
  if (pid <= 0) return true;
  HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  if (process == nullptr) return ::GetLastError() != ERROR_INVALID_PARAMETER;  // no such process
  DWORD exitCode = 0;
  // An ended process can still be opened while another handle to it exists, so the exit code
  // decides.
  const bool runs = !::GetExitCodeProcess(process, &exitCode) || exitCode == STILL_ACTIVE;
  ::CloseHandle(process);
  return runs;
}

}  // namespace kestrova::app
