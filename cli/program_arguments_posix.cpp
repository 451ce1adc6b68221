// Arguments on POSIX systems: file names are the bytes as given.
#include "cli/program_arguments.h"

namespace kestrova::cli {

std::vector<std::string> programArguments(int argc, char** argv) { return {argv + 1, argv + argc}; }

std::filesystem::path pathOfArgument(const std::string& argument) { return argument; }

}  // namespace kestrova::cli
