#include "export/export_error.h"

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

// The one place that says which failure the user sees as which text. On
// Windows the numbers are the system's own error numbers, each with its fixed
// text; 101 is also the number of a write that stopped short
// (export_file_windows.cpp). 100 and 106 come from no file call of ours, but
// keep their texts, so that the table reads the same for every number it
// names. Any other number, a full disk (112, 39) or an invalid name (123)
// among them, is shown as "I/O error n".
#ifdef _WIN32
constexpr std::array kErrorTexts{
    ErrorText{ERROR_FILE_NOT_FOUND, "File not found"},            // 2
    ErrorText{ERROR_PATH_NOT_FOUND, "Invalid filename"},          // 3
    ErrorText{ERROR_TOO_MANY_OPEN_FILES, "Too many open files"},  // 4
    ErrorText{ERROR_ACCESS_DENIED, "File access denied"},         // 5
    ErrorText{100, "Read beyond end of file"},
    ErrorText{101, "Disk full"},
    ErrorText{106, "Invalid numeric input"},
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

std::optional<std::string_view> knownExportErrorText(int systemError) {
  for (const ErrorText& entry : kErrorTexts) {
    if (entry.systemError == systemError) return entry.text;
  }
  return std::nullopt;
}

std::string exportErrorText(int systemError) {
  if (const auto known = knownExportErrorText(systemError)) return std::string(*known);
  return "I/O error " + std::to_string(systemError);
}

ExportError::ExportError(int systemError)
    : std::runtime_error(exportErrorText(systemError)), systemError_(systemError) {}

ExportError::ExportError(int systemError, const std::string& text)
    : std::runtime_error(text), systemError_(systemError), ownText_(true) {}

}  // namespace kestrova
