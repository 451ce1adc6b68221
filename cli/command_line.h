// The command line of kestrova-extract.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "export/export_text.h"

namespace kestrova::cli {

using OutputFormat = ExportFormat;

struct Options {
  OutputFormat format = OutputFormat::Emails;
  std::optional<std::string> outputFile;  // standard output when absent
  std::string page = "-";                 // "-" is standard input
  bool help = false;
};

// The options, or nothing when the arguments are no valid command line.
std::optional<Options> parseCommandLine(const std::vector<std::string>& arguments);

extern const char* const kUsage;

}  // namespace kestrova::cli
