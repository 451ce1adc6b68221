// kestrova-extract: the member extraction for saved pages, from a terminal.
// The page is read once and scraped in one pass; each output line, or each
// row of a workbook, is written as its row is found.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

#include "cli/command_line.h"
#include "cli/html_page.h"
#include "cli/messages.h"
#include "cli/page_file.h"
#include "cli/page_input.h"
#include "cli/program_arguments.h"
#include "cli/scratch_file.h"
#include "export/export_file.h"
#include "export/export_text.h"
#include "export/workbook/member_workbook.h"
#include "extract/local_text.h"
#include "extract/member_scraper.h"

namespace {

using kestrova::cli::OutputEncoding;
using kestrova::cli::PageReadError;
using kestrova::cli::reportProblem;
using kestrova::cli::writeMessage;

// Standard output could not take what was written.
struct OutputError {};

void writeToStandardOutput(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) throw OutputError{};
}

bool standardOutputIsTerminal() {
#ifdef _WIN32
  return _isatty(_fileno(stdout)) != 0;
#else
  return ::isatty(STDOUT_FILENO) != 0;
#endif
}

// The lines of the output as they are made: to standard output a chunk at a
// time, or, for an output file, kept until the file is written whole (the
// export writer replaces a file only once all of it is there). The export's
// lines are code page 936; in UTF-8 each is converted as it is made.
class Output {
 public:
  Output(kestrova::ExportFormat format, OutputEncoding encoding, bool toStandardOutput)
      : format_(format), encoding_(encoding), toStandardOutput_(toStandardOutput) {
    // A byte-order mark tells a spreadsheet that a CSV file is UTF-8.
    if (encoding_ == OutputEncoding::Utf8 && format_ == kestrova::ExportFormat::Csv) pending_ = "\xEF\xBB\xBF";
    append(kestrova::exportHeader(format));
  }

  void take(std::string_view row) {
    line_.clear();
    kestrova::appendExportLine(line_, row, format_);
    append(line_);
    ++rows_;
    if (toStandardOutput_ && pending_.size() >= kChunk) flush();
  }

  // Writes what is left to standard output; throws OutputError on failure.
  void flush() {
    writeToStandardOutput(pending_);
    pending_.clear();
  }

  std::size_t rows() const { return rows_; }
  const std::string& bytes() const { return pending_; }

 private:
  void append(std::string_view local) {
    if (encoding_ == OutputEncoding::Utf8) {
      pending_ += kestrova::localToUtf8(local);
    } else {
      pending_.append(local);
    }
  }

  static constexpr std::size_t kChunk = 1 << 16;
  kestrova::ExportFormat format_;
  OutputEncoding encoding_;
  bool toStandardOutput_;
  std::string pending_;
  std::string line_;
  std::size_t rows_ = 0;
};

// What a page gave: its number of rows, and whether it had a member section.
struct Extracted {
  std::size_t rows = 0;
  kestrova::MemberSection section{};
};

kestrova::MemberSection scrape(const std::string& page, const kestrova::RowSink& sink) {
  const std::string& domain = kestrova::defaultMailDomain();
  // An .html page is read here too, so that an unreadable one fails the same way.
  const kestrova::cli::PageFile file(page);
  if (kestrova::cli::isHtmlPage(page)) {
    return kestrova::scrapePageText(kestrova::cli::renderedTextOfHtmlFile(page), domain, sink);
  }
  return kestrova::scrapePageFile(file.bytes(), domain, sink);
}

// Writes the page's rows as text.
Extracted writeText(const kestrova::cli::Options& options, kestrova::ExportFormat format) {
  Output output(format, options.encoding, !options.outputFile);
  const kestrova::MemberSection section = scrape(options.page, [&output](std::string_view row) { output.take(row); });
  if (options.outputFile) {
    kestrova::writeExportFile(kestrova::cli::pathOfArgument(*options.outputFile), output.bytes());
  } else {
    output.flush();
  }
  return {output.rows(), section};
}

// Writes the page's rows as a workbook. The workbook takes each row as it is
// found. To standard output it is copied once whole, since the library
// writes files it can go back in.
Extracted writeWorkbook(const kestrova::cli::Options& options) {
  Extracted extracted;
  const auto writeRows = [&](const std::filesystem::path& file) {
    kestrova::MemberWorkbook workbook(file);
    extracted.section = scrape(options.page, [&](std::string_view row) {
      workbook.addRow(row);
      ++extracted.rows;
    });
    workbook.finish();
  };
  if (options.outputFile) {
    kestrova::writeExportFile(kestrova::cli::pathOfArgument(*options.outputFile), writeRows);
    return extracted;
  }
  const kestrova::cli::ScratchFile scratch;
  writeRows(scratch.path());
  std::ifstream workbook(scratch.path(), std::ios::binary);
  std::string chunk(1 << 16, '\0');
  while (workbook.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || workbook.gcount() > 0) {
    writeToStandardOutput(std::string_view(chunk.data(), static_cast<std::size_t>(workbook.gcount())));
  }
  if (workbook.bad()) throw OutputError{};
  return extracted;
}

int run(const std::vector<std::string>& arguments) {
  using kestrova::cli::OutputFormat;
  const kestrova::cli::ParsedCommandLine parsed = kestrova::cli::parseCommandLine(arguments);
  if (!parsed.options) {
    reportProblem(parsed.error);
    writeMessage(stderr, kestrova::cli::usage());
    return 2;
  }
  const kestrova::cli::Options& options = *parsed.options;
  if (options.help || options.version) {
    return writeMessage(stdout, options.help ? kestrova::cli::usage() : kestrova::cli::versionText()) ? 0 : 1;
  }
  if (options.format == OutputFormat::Workbook && !options.outputFile && standardOutputIsTerminal()) {
    reportProblem("a workbook is not written to a terminal; give -o FILE or redirect standard output");
    return 2;
  }
#ifdef _WIN32
  if (!options.outputFile) _setmode(_fileno(stdout), _O_BINARY);  // keep the bytes as they are
#endif

  Extracted extracted;
  try {
    const auto text = kestrova::cli::textFormat(options.format);
    extracted = text ? writeText(options, *text) : writeWorkbook(options);
    if (!options.outputFile && std::fflush(stdout) != 0) throw OutputError{};
  } catch (const PageReadError& error) {
    reportProblem(error.what());
    return 1;
  } catch (const kestrova::ExportError& error) {
    const std::string output = options.outputFile ? "'" + *options.outputFile + "'" : "the workbook";
    reportProblem("cannot write " + output + ": " + kestrova::cli::exportFailureText(error));
    return 1;
  } catch (const OutputError&) {
    reportProblem("cannot write to standard output");
    return 1;
  }
  if (const std::string notice = kestrova::cli::memberSectionNotice(extracted.section); !notice.empty()) {
    reportProblem(notice);
  }
  writeMessage(stderr, std::to_string(extracted.rows) + " members\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(kestrova::cli::programArguments(argc, argv));
  } catch (const std::exception& error) {
    reportProblem(error.what());
    return 1;
  }
}
