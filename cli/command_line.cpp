/*
 * Turns the program's argument list into filled options or a message for the first problem met,
 * and builds the usage and version texts. One table of format options serves both directions: the
 * parser looks up a name to get its format, and the message about two formats looks up a format to
 * get its name. Whether this build writes workbooks decides both what the usage text says and
 * whether the parser knows --xlsx, so the two must change together. Nothing here reads a page or
 * writes output.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "cli/page_file.h"
#include "export/workbook/member_workbook.h"
#include "kestrova/build_texts.h"

namespace kestrova::cli {

// An empty result is how the caller tells a workbook from the text formats, so a new text format
// needs its case here.
std::optional<ExportFormat> textFormat(OutputFormat format) {
  switch (format) {
    case OutputFormat::Emails: return ExportFormat::Emails;
    case OutputFormat::Nicknames: return ExportFormat::Nicknames;
    case OutputFormat::Rows: return ExportFormat::Rows;
    case OutputFormat::Csv: return ExportFormat::Csv;
    case OutputFormat::Workbook: return std::nullopt;
  }
  // Reached only by a value outside the enumerators, since each case above returns.
  return std::nullopt;
}

// The workbook flag is tested at three places below: the list of choices, the option's own entry
// and the remark on line ends.
std::string usage() {
  const bool workbooks = kMemberWorkbooksAvailable;
  std::string text =
      "Usage: kestrova-extract [OPTION]... [PAGE]\n"
      "\n"
      "Extracts the members of a saved QQ group address-book page.\n";
  text += workbooks ? "One of --emails, --nicknames, --rows, --csv and --xlsx chooses what is written.\n"
                    : "One of --emails, --nicknames, --rows and --csv chooses what is written.\n";
  text +=
      "PAGE is the page's text (UTF-8, UTF-16 or code page 936) or a saved .html/.htm\n"
      "page (a regular file, rendered without its scripts and without any network);\n"
      "without PAGE, or with \"-\", the text is read from standard input. A page of\n"
      "more than ";
  text += kPageSizeLimitText;
  text +=
      " is refused.\n"
      "\n"
      "  --emails             write the e-mail addresses, one per line (the default)\n"
      "  --nicknames          write the nicknames, one per line\n"
      "  --rows               write whole rows, nickname|e-mail\n"
      "  --csv                write a spreadsheet file: nickname, QQ number, e-mail\n";
  if (workbooks) {
    text +=
        "  --xlsx               write the same table as an Excel workbook (.xlsx), to\n"
        "                       FILE or to standard output that is no terminal\n";
  }
  text +=
      "  --encoding ENCODING  cp936 (the default): text output in code page 936, as\n"
      "                       the window's exports; utf-8: in UTF-8, for terminals\n"
      "                       and pipelines (a CSV file then starts with a byte-order\n"
      "                       mark)\n"
      "  -o FILE              write to FILE instead of standard output\n"
      "  --help               show this text\n"
      "  --version            show the version\n"
      "\n";
  text += workbooks ? "Text output lines end with CR LF, a workbook holds Unicode. "
                    : "Output lines end with CR LF. ";
  text +=
      "The number of members\n"
      "goes to standard error, with a notice when the page has no member section.\n"
      "\n"
      "Exit status: 0 when the page was read and the output written (also when it\n"
      "holds no member), 1 when the page could not be read or the output not\n"
      "written, 2 for a bad command line.\n";
  return text;
}

std::string versionText() { return std::string("kestrova-extract (Kestrova) ") + build_texts::kVersion + "\n"; }

namespace {

// Letter case is ignored, so "UTF8" becomes "utf8" and gives Utf8. The lambda takes unsigned char
// because std::tolower is undefined for negative values, which a plain char can hold for bytes
// from 0x80 up.
std::optional<OutputEncoding> encodingNamed(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (name == "cp936") return OutputEncoding::CodePage936;
  if (name == "utf-8" || name == "utf8") return OutputEncoding::Utf8;
  return std::nullopt;
}

struct FormatOption {
  std::string_view name;
  OutputFormat format;
};
constexpr FormatOption kFormatOptions[] = {
    {"--emails", OutputFormat::Emails},
    {"--nicknames", OutputFormat::Nicknames},
    {"--rows", OutputFormat::Rows},
    {"--csv", OutputFormat::Csv},
    {"--xlsx", OutputFormat::Workbook},
};

// The option's format; --xlsx only in a build that writes workbooks.
const FormatOption* formatOptionNamed(std::string_view name) {
  for (const FormatOption& option : kFormatOptions) {
    // Without workbook support the name matches nothing, and the parser then reports --xlsx as an
    // unknown option.
    if (option.format == OutputFormat::Workbook && !kMemberWorkbooksAvailable) continue;
    if (option.name == name) return &option;
  }
  return nullptr;
}

// Gives an empty view for a format that has no row in the table.
std::string_view nameOf(OutputFormat format) {
  for (const FormatOption& option : kFormatOptions) {
    if (option.format == format) return option.name;
  }
  return {};
}

std::string inQuotes(const std::string& text) { return "'" + text + "'"; }

}  // namespace

// Reads the arguments from left to right and stops at the first error. Asking for help or the
// version doesn't end the loop, so "--help --bogus" is still an error.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  Options options;
  // These flags tell a value that was given from a default: without them an explicit --emails or
  // "-" would look like no choice at all.
  bool formatGiven = false;
  bool encodingGiven = false;
  bool pageGiven = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // The value of an option that takes one, given apart or after '='.
    auto valueOf = [&](const std::string& option) -> std::optional<std::string> {
      if (argument.starts_with(option + "=")) return argument.substr(option.size() + 1);
      // Moves the loop's index on, so that the value isn't read again as an argument: for
      // "--encoding", "utf-8" at 0 and 1, i becomes 1 here and the loop goes on at 2. The next
      // argument is taken whatever it looks like, so "-o --csv" names a file "--csv".
      if (argument == option && i + 1 < arguments.size()) return arguments[++i];
      return std::nullopt;
    };
    std::string error;
    if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument == "--version") {
      options.version = true;
    } else if (const FormatOption* format = formatOptionNamed(argument)) {
      // The same format given twice is refused as well, not just two different ones.
      if (formatGiven) {
        error = argument + " and " + std::string(nameOf(options.format)) +
                " cannot be combined: give one output format";
      }
      options.format = format->format;
      formatGiven = true;
    } else if (argument == "--encoding" || argument.starts_with("--encoding=")) {
      const auto value = valueOf("--encoding");
      // "--encoding=" gives an empty value, not a missing one, so it's reported as an unknown
      // encoding; only a final "--encoding" with nothing after it lacks its value.
      const auto encoding = value ? encodingNamed(*value) : std::nullopt;
      if (!value) {
        error = "option '--encoding' needs a value: cp936 or utf-8";
      } else if (!encoding) {
        error = "unknown encoding " + inQuotes(*value) + ": use cp936 or utf-8";
      } else if (encodingGiven) {
        error = "option '--encoding' given twice";
      } else {
        options.encoding = *encoding;
        encodingGiven = true;
      }
    } else if (argument == "-o") {
      const auto value = valueOf("-o");
      // Only the form with a separate file name gets here: "-o=FILE" and "-oFILE" don't equal "-o"
      // and end as unknown options.
      if (!value || value->empty()) {
        error = "option '-o' needs a file name";
      } else if (options.outputFile) {
        error = "option '-o' given twice";
      } else {
        options.outputFile = *value;
      }
    } else if (argument.size() > 1 && argument[0] == '-') {
      // A lone "-" is too short for this branch and goes on to be taken as the page. "--" has no
      // special meaning and is refused here.
      error = "unknown option " + inQuotes(argument);
    } else if (argument.empty()) {
      error = "the page's name is empty";
    } else if (pageGiven) {
      error = "one page at a time: " + inQuotes(options.page) + " and " + inQuotes(argument) + " given";
    } else {
      options.page = argument;
      pageGiven = true;
    }
    // The options filled so far are dropped with the first error, so a caller gets either options
    // or a message.
    if (!error.empty()) return {std::nullopt, error};
  }
  return {options, {}};
}

}  // namespace kestrova::cli
