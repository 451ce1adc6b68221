// Standard streams that carry bytes as they are. Windows' C library opens
// them in text mode, which writes "\r\n" for each "\n" and ends reading at a
// Ctrl-Z; elsewhere they are binary already.
#pragma once

#include <cstdio>

namespace kestrova {

// Puts `stream` (stdin, stdout or stderr) into binary mode.
void useBinaryMode(std::FILE* stream);

}  // namespace kestrova
