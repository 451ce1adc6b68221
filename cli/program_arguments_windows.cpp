// Arguments on Windows: the 8-bit argv holds only what the ANSI code page
// can, so they are taken from the wide command line and kept as UTF-8.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shellapi.h>

#include "cli/program_arguments.h"

namespace kestrova::cli {

std::vector<std::string> programArguments(int, char**) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) {
    const std::u8string utf8 = std::filesystem::path(wide[i]).u8string();
    arguments.emplace_back(utf8.begin(), utf8.end());
  }
  ::LocalFree(wide);
  return arguments;
}

std::filesystem::path pathOfArgument(const std::string& argument) {
  return std::u8string(argument.begin(), argument.end());
}

}  // namespace kestrova::cli
