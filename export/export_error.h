// The failure of an export file, with the text the user is shown for it.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kestrova {

// The text for a system error number of a failed file operation (errno here,
// the Windows error code on Windows), without a closing full stop: the error
// display adds it.
std::string exportErrorText(int systemError);
// The program's own text for a system error number, or nothing when it has
// none and shows "I/O error n" instead.
std::optional<std::string_view> knownExportErrorText(int systemError);

class ExportError : public std::runtime_error {
 public:
  explicit ExportError(int systemError);
  // A failure the program explains in its own words, `text`, wherever it is
  // shown (the window, the command line).
  ExportError(int systemError, const std::string& text);
  int systemError() const noexcept { return systemError_; }
  bool hasOwnText() const noexcept { return ownText_; }

 private:
  int systemError_;
  bool ownText_ = false;
};

}  // namespace kestrova
