// Running a helper program that kestrova-extract finds relative to its own
// folder (cmake/InstallLayout.cmake) and taking what it writes to standard
// output.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kestrova::cli {

struct HelperResult {
  int exitStatus = -1;  // -1 when the program could not run or did not exit normally
  std::string output;   // its standard output, as bytes
};

// Runs `program` with `arguments` (no shell in between) and waits for it.
// Its standard error stays that of the caller.
HelperResult runHelper(const std::filesystem::path& program, const std::vector<std::string>& arguments);

}  // namespace kestrova::cli
