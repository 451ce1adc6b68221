#include "cli/command_line.h"

#include "export/workbook/member_workbook.h"

namespace kestrova::cli {

std::optional<ExportFormat> textFormat(OutputFormat format) {
  switch (format) {
    case OutputFormat::Emails: return ExportFormat::Emails;
    case OutputFormat::Nicknames: return ExportFormat::Nicknames;
    case OutputFormat::Rows: return ExportFormat::Rows;
    case OutputFormat::Csv: return ExportFormat::Csv;
    case OutputFormat::Workbook: return std::nullopt;
  }
  return std::nullopt;
}

std::string usage() {
  const bool workbooks = kMemberWorkbooksAvailable;
  std::string text = "Usage: kestrova-extract [--emails | --nicknames | --rows | --csv";
  text += workbooks ? " | --xlsx" : "";
  text +=
      "] [-o FILE] [PAGE]\n"
      "\n"
      "Extracts the members of a saved QQ group address-book page.\n"
      "PAGE is the page's text (UTF-8, or code page 936) or a saved .html/.htm page;\n"
      "without PAGE, or with \"-\", the text is read from standard input.\n"
      "\n"
      "  --emails     write the e-mail addresses, one per line (the default)\n"
      "  --nicknames  write the nicknames, one per line\n"
      "  --rows       write whole rows, nickname|e-mail\n"
      "  --csv        write a spreadsheet file: nickname, QQ number, e-mail\n";
  if (workbooks) {
    text +=
        "  --xlsx       write the same table as an Excel workbook (.xlsx), to FILE or\n"
        "               to standard output that is no terminal\n";
  }
  text +=
      "  -o FILE      write to FILE instead of standard output\n"
      "  --help       show this text\n"
      "\n";
  text += workbooks ? "Text output is code page 936 with CR LF line ends, a workbook holds Unicode;\n"
                      "the number of members goes to standard error.\n"
                    : "Output is code page 936 with CR LF line ends; the number of members goes to\n"
                      "standard error.\n";
  return text;
}

std::optional<Options> parseCommandLine(const std::vector<std::string>& arguments) {
  Options options;
  bool formatGiven = false;
  bool pageGiven = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    auto setFormat = [&](OutputFormat format) {
      if (formatGiven) return false;
      options.format = format;
      formatGiven = true;
      return true;
    };
    bool ok = true;
    if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument == "--emails") {
      ok = setFormat(OutputFormat::Emails);
    } else if (argument == "--nicknames") {
      ok = setFormat(OutputFormat::Nicknames);
    } else if (argument == "--rows") {
      ok = setFormat(OutputFormat::Rows);
    } else if (argument == "--csv") {
      ok = setFormat(OutputFormat::Csv);
    } else if (argument == "--xlsx" && kMemberWorkbooksAvailable) {
      ok = setFormat(OutputFormat::Workbook);
    } else if (argument == "-o") {
      ok = !options.outputFile && i + 1 < arguments.size() && !arguments[i + 1].empty();
      if (ok) options.outputFile = arguments[++i];
    } else if (argument.size() > 1 && argument[0] == '-') {
      ok = false;  // unknown option
    } else {
      ok = !pageGiven && !argument.empty();
      options.page = argument;
      pageGiven = true;
    }
    if (!ok) return std::nullopt;
  }
  return options;
}

}  // namespace kestrova::cli
