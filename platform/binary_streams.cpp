/*
 * Switches the descriptor under a stream to untranslated bytes on Windows, and does nothing
 * elsewhere.
 */
#include "platform/binary_streams.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace kestrova {

#ifdef _WIN32
void useBinaryMode(std::FILE* stream) { _setmode(_fileno(stream), _O_BINARY); }
#else
void useBinaryMode(std::FILE*) {}
#endif

}  // namespace kestrova
