// kestrova-extract: the member extraction for saved pages, from a terminal.
// The page is read once and scraped in one pass; each output line is written
// as its row is found.
#include <cstdio>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "cli/command_line.h"
#include "cli/extract_output.h"
#include "cli/messages.h"
#include "cli/page_input.h"
#include "cli/program_arguments.h"
#include "export/export_file.h"
#include "extract/local_text.h"
#include "extract/member_scraper.h"

namespace {

using kestrova::cli::ExtractOutput;
using kestrova::cli::OutputError;
using kestrova::cli::PageReadError;
using kestrova::cli::writeMessage;

void scrape(const std::string& page, ExtractOutput& output) {
  const std::string& domain = kestrova::defaultMailDomain();
  // An .html page is read here too, so that an unreadable one fails the same way.
  const kestrova::cli::PageFile file(page);
  if (kestrova::cli::isHtmlPage(page)) {
    kestrova::scrapePageText(kestrova::cli::renderedTextOfHtmlFile(page), domain, [&output](std::string_view row) {
      output.take({row, kestrova::findChar(row, '|')});
    });
  } else {
    kestrova::scrapePageFile(file.bytes(), domain, [&output](const kestrova::MemberRow& row) { output.take(row); });
  }
}

int run(const std::vector<std::string>& arguments) {
  const auto options = kestrova::cli::parseCommandLine(arguments);
  if (!options) {
    writeMessage(stderr, kestrova::cli::kUsage);
    return 2;
  }
  if (options->help) {
    return writeMessage(stdout, kestrova::cli::kUsage) ? 0 : 1;
  }

#ifdef _WIN32
  if (!options->outputFile) _setmode(_fileno(stdout), _O_BINARY);  // keep CR LF as it is
#endif
  ExtractOutput output(options->format, options->outputFile ? nullptr : stdout);
  try {
    scrape(options->page, output);
    if (options->outputFile) {
      kestrova::writeExportFile(kestrova::cli::pathOfArgument(*options->outputFile), output.bytes());
    } else {
      output.flush();
      if (std::fflush(stdout) != 0) throw OutputError{};
    }
  } catch (const PageReadError& error) {
    writeMessage(stderr, "kestrova-extract: " + std::string(error.what()) + "\n");
    return 1;
  } catch (const kestrova::ExportError& error) {
    writeMessage(stderr, "kestrova-extract: cannot write '" + *options->outputFile + "': " + error.what() + ".\n");
    return 1;
  } catch (const OutputError&) {
    writeMessage(stderr, "kestrova-extract: cannot write to standard output\n");
    return 1;
  }
  writeMessage(stderr, std::to_string(output.rows()) + " members\n");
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
