#include "export_error.h"

#include <array>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#endif

namespace kestrova {
namespace {

struct ErrorText {
  int systemError;
  std::string_view text;
};

// The one place that says which failure the user sees as which text.
#ifdef _WIN32
constexpr std::array kErrorTexts{
    ErrorText{ERROR_FILE_NOT_FOUND, "File not found"},
    ErrorText{ERROR_PATH_NOT_FOUND, "Invalid filename"},
    ErrorText{ERROR_INVALID_NAME, "Invalid filename"},
    ErrorText{ERROR_TOO_MANY_OPEN_FILES, "Too many open files"},
    ErrorText{ERROR_ACCESS_DENIED, "File access denied"},
    ErrorText{ERROR_WRITE_PROTECT, "File access denied"},
    ErrorText{ERROR_DISK_FULL, "Disk full"},
    ErrorText{ERROR_HANDLE_DISK_FULL, "Disk full"},
};
#else
constexpr std::array kErrorTexts{
    ErrorText{ENOENT, "Invalid filename"},  // a folder on the way is missing
    ErrorText{ENOTDIR, "Invalid filename"},
    ErrorText{ENAMETOOLONG, "Invalid filename"},
    ErrorText{EACCES, "File access denied"},
    ErrorText{EPERM, "File access denied"},
    ErrorText{EROFS, "File access denied"},
    ErrorText{EMFILE, "Too many open files"},
    ErrorText{ENFILE, "Too many open files"},
    ErrorText{ENOSPC, "Disk full"},
    ErrorText{EDQUOT, "Disk full"},
};
#endif

}  // namespace

std::string exportErrorText(int systemError) {
  for (const ErrorText& entry : kErrorTexts) {
    if (entry.systemError == systemError) return std::string(entry.text);
  }
  return "I/O error " + std::to_string(systemError);
}

ExportError::ExportError(int systemError)
    : std::runtime_error(exportErrorText(systemError)), systemError_(systemError) {}

}  // namespace kestrova
