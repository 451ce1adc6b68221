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
#include "cli/html_page.h"
#include "cli/messages.h"
#include "cli/page_file.h"
#include "cli/page_input.h"
#include "cli/program_arguments.h"
#include "export/export_file.h"
#include "export/export_text.h"
#include "extract/member_scraper.h"

namespace {

using kestrova::cli::PageReadError;
using kestrova::cli::writeMessage;

// Standard output could not take what was written.
struct OutputError {};

// The lines of the output as they are made: to standard output a chunk at a
// time, or, for an output file, kept until the file is written whole (the
// export writer replaces a file only once all of it is there).
class Output {
 public:
  Output(kestrova::ExportFormat format, bool toStandardOutput)
      : format_(format), toStandardOutput_(toStandardOutput), pending_(kestrova::exportHeader(format)) {
#ifdef _WIN32
    if (toStandardOutput_) _setmode(_fileno(stdout), _O_BINARY);  // keep CR LF as it is
#endif
  }

  void take(std::string_view row) {
    kestrova::appendExportLine(pending_, row, format_);
    ++rows_;
    if (toStandardOutput_ && pending_.size() >= kChunk) flush();
  }

  // Writes what is left to standard output; throws OutputError on failure.
  void flush() {
    if (std::fwrite(pending_.data(), 1, pending_.size(), stdout) != pending_.size()) throw OutputError{};
    pending_.clear();
  }

  std::size_t rows() const { return rows_; }
  const std::string& bytes() const { return pending_; }

 private:
  static constexpr std::size_t kChunk = 1 << 16;
  kestrova::ExportFormat format_;
  bool toStandardOutput_;
  std::string pending_;
  std::size_t rows_ = 0;
};

void scrape(const std::string& page, Output& output) {
  const kestrova::RowSink sink = [&output](std::string_view row) { output.take(row); };
  const std::string& domain = kestrova::defaultMailDomain();
  // An .html page is read here too, so that an unreadable one fails the same way.
  const kestrova::cli::PageFile file(page);
  if (kestrova::cli::isHtmlPage(page)) {
    kestrova::scrapePageText(kestrova::cli::renderedTextOfHtmlFile(page), domain, sink);
  } else {
    kestrova::scrapePageFile(file.bytes(), domain, sink);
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

  Output output(options->format, !options->outputFile);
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
