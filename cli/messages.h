// Messages for the person at the terminal (errors, the count of members, the
// usage), written as text that reads right where it lands. They are made as
// UTF-8; on Windows a console gets them through the wide console call and
// anything else (a file, a pipe) in the process's ANSI code page, as Windows
// programs read text there (code page 936 on a Chinese Windows). Elsewhere
// the UTF-8 goes out as it is.
#pragma once

#include <cstdio>
#include <string_view>

namespace kestrova::cli {

// Writes `utf8` to `stream` (stdout or stderr) as above; false when it could
// not be written whole.
bool writeMessage(std::FILE* stream, std::string_view utf8);

}  // namespace kestrova::cli
