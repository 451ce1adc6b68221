// Writing an export file so that no earlier file is lost: the bytes go to a
// temporary file in the target's folder, which then takes the target's place
// in one step. On Linux that file has no name until it is complete, so even a
// writer that is killed leaves nothing of it behind.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "export/export_error.h"

namespace kestrova {

// Makes `bytes` the whole content of the file at `path` (a std::string here is
// the platform's 8-bit file name, UTF-8 on Linux). On success an existing file
// is replaced completely and keeps its permissions; a new file gets the usual
// ones. A symbolic link stays a link and the file it points to is replaced.
// An existing file that grants no write is refused, even to an administrator.
// Throws ExportError on failure; the target is then exactly as it was and no
// temporary file is left behind. Only a writable file in a folder that takes
// no new file is written where it is: over its old bytes, cut to the new
// length at the end, so a failure while writing it leaves the new content's
// start followed by the rest of the old one.
void writeExportFile(const std::filesystem::path& path, std::string_view bytes);

// Writes the content of a file that is opened by its name, such as a library
// that writes a workbook does: `write` gets the name of a file to fill
// (emptied when opened) and throws ExportError when it fails. The file then
// takes the place of the one at `path` exactly as the bytes above do; only
// written where it is, the file is emptied as the writer opens it.
using FileContentWriter = std::function<void(const std::filesystem::path& file)>;
void writeExportFile(const std::filesystem::path& path, const FileContentWriter& write);

}  // namespace kestrova
