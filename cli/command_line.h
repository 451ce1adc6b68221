// The command line of kestrova-extract.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "export/export_text.h"

namespace kestrova::cli {

enum class OutputFormat { Emails, Nicknames, Rows, Csv, Workbook };

// The text file format of an output format; none for the workbook.
std::optional<ExportFormat> textFormat(OutputFormat format);

struct Options {
  OutputFormat format = OutputFormat::Emails;
  std::optional<std::string> outputFile;  // standard output when absent
  std::string page = "-";                 // "-" is standard input
  bool help = false;
};

// The options, or nothing when the arguments are no valid command line.
// --xlsx is an option only in a build that writes workbooks.
std::optional<Options> parseCommandLine(const std::vector<std::string>& arguments);

// The usage text; it names --xlsx only in a build that writes workbooks.
std::string usage();

}  // namespace kestrova::cli
