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
#include "cli/extract_output.h"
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

using kestrova::cli::ExtractOutput;
using kestrova::cli::OutputError;
using kestrova::cli::PageReadError;
using kestrova::cli::writeMessage;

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

void scrape(const std::string& page, const kestrova::MemberRowSink& sink) {
  const std::string& domain = kestrova::defaultMailDomain();
  // An .html page is read here too, so that an unreadable one fails the same way.
  const kestrova::cli::PageFile file(page);
  if (kestrova::cli::isHtmlPage(page)) {
    kestrova::scrapePageText(kestrova::cli::renderedTextOfHtmlFile(page), domain,
                             [&sink](std::string_view row) { sink({row, kestrova::findChar(row, '|')}); });
  } else {
    kestrova::scrapePageFile(file.bytes(), domain, sink);
  }
}

// Writes the page's rows as text; gives the number of rows.
std::size_t writeText(const kestrova::cli::Options& options, kestrova::ExportFormat format) {
  ExtractOutput output(format, options.outputFile ? nullptr : stdout);
  scrape(options.page, [&output](const kestrova::MemberRow& row) { output.take(row); });
  if (options.outputFile) {
    kestrova::writeExportFile(kestrova::cli::pathOfArgument(*options.outputFile), output.bytes());
  } else {
    output.flush();
  }
  return output.rows();
}

// Writes the page's rows as a workbook; gives the number of rows. The
// workbook takes each row as it is found. To standard output it is copied
// once whole, since the library writes files it can go back in.
std::size_t writeWorkbook(const kestrova::cli::Options& options) {
  std::size_t rows = 0;
  const auto writeRows = [&](const std::filesystem::path& file) {
    kestrova::MemberWorkbook workbook(file);
    scrape(options.page, [&](const kestrova::MemberRow& row) {
      workbook.addRow(row.text);
      ++rows;
    });
    workbook.finish();
  };
  if (options.outputFile) {
    kestrova::writeExportFile(kestrova::cli::pathOfArgument(*options.outputFile), writeRows);
    return rows;
  }
  const kestrova::cli::ScratchFile scratch;
  writeRows(scratch.path());
  std::ifstream workbook(scratch.path(), std::ios::binary);
  std::string chunk(1 << 16, '\0');
  while (workbook.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || workbook.gcount() > 0) {
    writeToStandardOutput(std::string_view(chunk.data(), static_cast<std::size_t>(workbook.gcount())));
  }
  if (workbook.bad()) throw OutputError{};
  return rows;
}

int run(const std::vector<std::string>& arguments) {
  using kestrova::cli::OutputFormat;
  const auto options = kestrova::cli::parseCommandLine(arguments);
  if (!options) {
    writeMessage(stderr, kestrova::cli::usage());
    return 2;
  }
  if (options->help) {
    return writeMessage(stdout, kestrova::cli::usage()) ? 0 : 1;
  }
  if (options->format == OutputFormat::Workbook && !options->outputFile && standardOutputIsTerminal()) {
    writeMessage(stderr,
                 "kestrova-extract: a workbook is not written to a terminal; "
                 "give -o FILE or redirect standard output\n");
    return 2;
  }
#ifdef _WIN32
  if (!options->outputFile) _setmode(_fileno(stdout), _O_BINARY);  // keep the bytes as they are
#endif

  std::size_t rows = 0;
  try {
    const auto text = kestrova::cli::textFormat(options->format);
    rows = text ? writeText(*options, *text) : writeWorkbook(*options);
    if (!options->outputFile && std::fflush(stdout) != 0) throw OutputError{};
  } catch (const PageReadError& error) {
    writeMessage(stderr, "kestrova-extract: " + std::string(error.what()) + "\n");
    return 1;
  } catch (const kestrova::ExportError& error) {
    const std::string output = options->outputFile ? "'" + *options->outputFile + "'" : "the workbook";
    writeMessage(stderr, "kestrova-extract: cannot write " + output + ": " + error.what() + ".\n");
    return 1;
  } catch (const OutputError&) {
    writeMessage(stderr, "kestrova-extract: cannot write to standard output\n");
    return 1;
  }
  writeMessage(stderr, std::to_string(rows) + " members\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(kestrova::cli::programArguments(argc, argv));
  } catch (const std::exception& error) {
    writeMessage(stderr, "kestrova-extract: " + std::string(error.what()) + "\n");
    return 1;
  }
}
