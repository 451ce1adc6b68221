// Messages on POSIX systems: terminals and files take UTF-8 as it is.
#include "cli/messages.h"

#include <unistd.h>

#include <system_error>

namespace kestrova::cli {

bool writeMessage(std::FILE* stream, std::string_view utf8) {
  return std::fwrite(utf8.data(), 1, utf8.size(), stream) == utf8.size() && std::fflush(stream) == 0;
}

bool isTerminal(std::FILE* stream) { return ::isatty(::fileno(stream)) != 0; }

std::string systemErrorText(int systemError) { return std::system_category().message(systemError); }

}  // namespace kestrova::cli
