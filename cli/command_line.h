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

// The text output's character set: code page 936 is what the window's
// exports write; UTF-8 suits terminals and pipelines. (A workbook holds
// Unicode either way.)
enum class OutputEncoding { CodePage936, Utf8 };

struct Options {
  OutputFormat format = OutputFormat::Emails;
  OutputEncoding encoding = OutputEncoding::CodePage936;
  std::optional<std::string> outputFile;  // standard output when absent
  std::string page = "-";                 // "-" is standard input
  bool help = false;
  bool version = false;
};

struct ParsedCommandLine {
  std::optional<Options> options;  // absent when the arguments are no valid command line
  std::string error;               // then what is wrong with them, for the user
};

// --xlsx is an option only in a build that writes workbooks.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The usage text; it names --xlsx only in a build that writes workbooks.
std::string usage();

// The --version text: the program, the product and its version.
std::string versionText();

}  // namespace kestrova::cli
