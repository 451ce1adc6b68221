// kestrova-extract: the member extraction for saved pages, from a terminal.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "command_line.h"
#include "export_file.h"
#include "export_text.h"
#include "member_scraper.h"
#include "page_input.h"
#include "program_arguments.h"
#include "result_list.h"

namespace {

using kestrova::cli::OutputFormat;

std::string render(const kestrova::ResultList& results, OutputFormat format) {
  switch (format) {
    case OutputFormat::Emails: return kestrova::exportHalves(results, kestrova::RowHalf::Email);
    case OutputFormat::Nicknames: return kestrova::exportHalves(results, kestrova::RowHalf::Nickname);
    case OutputFormat::Rows: return kestrova::exportRows(results);
    case OutputFormat::Csv: return kestrova::exportCsv(results);
  }
  return {};
}

bool writeStandardOutput(const std::string& bytes) {
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);  // keep CR LF as it is
#endif
  return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0;
}

int run(const std::vector<std::string>& arguments) {
  const auto options = kestrova::cli::parseCommandLine(arguments);
  if (!options) {
    std::cerr << kestrova::cli::kUsage;
    return 2;
  }
  if (options->help) {
    std::cout << kestrova::cli::kUsage;
    return 0;
  }

  kestrova::MemberScraper scraper;
  kestrova::ResultList results;
  try {
    scraper.memo1().setText(kestrova::cli::readPageAsLocalText(options->page));
  } catch (const kestrova::cli::PageReadError& error) {
    std::cerr << "kestrova-extract: " << error.what() << '\n';
    return 1;
  }
  scraper.scrapeMemberList(results);
  const std::string bytes = render(results, options->format);

  if (options->outputFile) {
    try {
      kestrova::writeExportFile(kestrova::cli::pathOfArgument(*options->outputFile), bytes);
    } catch (const kestrova::ExportError& error) {
      std::cerr << "kestrova-extract: cannot write '" << *options->outputFile << "': " << error.what() << ".\n";
      return 1;
    }
  } else if (!writeStandardOutput(bytes)) {
    std::cerr << "kestrova-extract: cannot write to standard output\n";
    return 1;
  }
  std::cerr << results.resultCount() << " members\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(kestrova::cli::programArguments(argc, argv));
  } catch (const std::exception& error) {
    std::cerr << "kestrova-extract: " << error.what() << '\n';
    return 1;
  }
}
