// The command line's arguments and the files they name, alike on every
// system: arguments are UTF-8 on Windows (taken from the wide command line, so
// that any character of a file name survives) and the bytes given elsewhere.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kestrova::cli {

// The arguments after the program's name.
std::vector<std::string> programArguments(int argc, char** argv);

// The file that an argument names.
std::filesystem::path pathOfArgument(const std::string& argument);

// The file that an argument names, as UTF-16 text for interfaces that take
// file names as text (Qt's QString): arguments are UTF-8 on Windows, and file
// names are taken as UTF-8 elsewhere, as Qt 6 does. Ill-formed bytes become
// U+FFFD.
std::u16string pathTextOfArgument(const std::string& argument);

}  // namespace kestrova::cli
