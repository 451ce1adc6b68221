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
#include "extract/local_text.h"
#include "extract/member_scraper.h"

namespace {

using kestrova::cli::OutputEncoding;
using kestrova::cli::PageReadError;
using kestrova::cli::reportProblem;
using kestrova::cli::writeMessage;

// Standard output could not take what was written.
struct OutputError {};

// The lines of the output as they are made: to standard output a chunk at a
// time, or, for an output file, kept until the file is written whole (the
// export writer replaces a file only once all of it is there). The export's
// lines are code page 936; in UTF-8 each is converted as it is made.
class Output {
 public:
  Output(kestrova::ExportFormat format, OutputEncoding encoding, bool toStandardOutput)
      : format_(format), encoding_(encoding), toStandardOutput_(toStandardOutput) {
#ifdef _WIN32
    if (toStandardOutput_) _setmode(_fileno(stdout), _O_BINARY);  // keep CR LF as it is
#endif
    const std::string header = kestrova::exportHeader(format);
    // A byte-order mark tells a spreadsheet that a CSV file is UTF-8.
    if (encoding_ == OutputEncoding::Utf8 && format_ == kestrova::ExportFormat::Csv) pending_ = "\xEF\xBB\xBF";
    append(header);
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
    if (std::fwrite(pending_.data(), 1, pending_.size(), stdout) != pending_.size()) throw OutputError{};
    pending_.clear();
  }

  std::size_t rows() const { return rows_; }
  const std::string& bytes() const { return pending_; }

 private:
  void append(std::string_view local) {
    if (encoding_ == OutputEncoding::Utf8) {
      kestrova::appendLocalAsUtf8(pending_, local);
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

kestrova::MemberSection scrape(const std::string& page, Output& output) {
  const kestrova::RowSink sink = [&output](std::string_view row) { output.take(row); };
  const std::string& domain = kestrova::defaultMailDomain();
  // An .html page is read here too, so that an unreadable one fails the same way.
  const kestrova::cli::PageFile file(page);
  if (kestrova::cli::isHtmlPage(page)) {
    return kestrova::scrapePageText(kestrova::cli::renderedTextOfHtmlFile(page), domain, sink);
  }
  return kestrova::scrapePageFile(file.bytes(), domain, sink);
}

int run(const std::vector<std::string>& arguments) {
  const kestrova::cli::ParsedCommandLine parsed = kestrova::cli::parseCommandLine(arguments);
  if (!parsed.options) {
    reportProblem(parsed.error);
    writeMessage(stderr, kestrova::cli::kUsage);
    return 2;
  }
  const kestrova::cli::Options& options = *parsed.options;
  if (options.help || options.version) {
    return writeMessage(stdout, options.help ? kestrova::cli::kUsage : kestrova::cli::versionText()) ? 0 : 1;
  }

  Output output(options.format, options.encoding, !options.outputFile);
  kestrova::MemberSection section{};
  try {
    section = scrape(options.page, output);
    if (options.outputFile) {
      kestrova::writeExportFile(kestrova::cli::pathOfArgument(*options.outputFile), output.bytes());
    } else {
      output.flush();
      if (std::fflush(stdout) != 0) throw OutputError{};
    }
  } catch (const PageReadError& error) {
    reportProblem(error.what());
    return 1;
  } catch (const kestrova::ExportError& error) {
    reportProblem("cannot write '" + *options.outputFile + "': " + kestrova::cli::exportFailureText(error));
    return 1;
  } catch (const OutputError&) {
    reportProblem("cannot write to standard output");
    return 1;
  }
  if (const std::string notice = kestrova::cli::memberSectionNotice(section); !notice.empty()) reportProblem(notice);
  writeMessage(stderr, std::to_string(output.rows()) + " members\n");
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
