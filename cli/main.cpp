// kestrova-extract: the member extraction for saved pages, from a terminal.
// The page is read once and scraped in one pass; each output line, or each
// row of a workbook, is written as its row is found.
#include <cstdio>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/extract_output.h"
#include "cli/html_page.h"
#include "cli/messages.h"
#include "cli/page_encoding.h"
#include "cli/page_file.h"
#include "cli/page_input.h"
#include "cli/program_arguments.h"
#include "cli/scratch_file.h"
#include "export/export_file.h"
#include "export/member_text.h"
#include "export/workbook/member_workbook.h"
#include "extract/local_text.h"
#include "extract/member_scraper.h"
#include "extract/portal/portal_member.h"
#include "kestrova/build_texts.h"
#include "platform/binary_streams.h"

namespace {

using kestrova::cli::ExtractOutput;
using kestrova::cli::OutputError;
using kestrova::cli::PageReadError;
using kestrova::cli::reportProblem;
using kestrova::cli::writeMessage;

// What a page gave: whether it had a member section, or else which of
// today's member pages it is; what the user should know of how its text was
// read; and its number of rows.
struct Scraped {
  kestrova::MemberSection section{};
  std::optional<kestrova::cli::MemberPageFound> memberPage;
  std::string readingNotice;
};
struct Extracted : Scraped {
  std::size_t rows = 0;
};

void writeToStandardOutput(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) throw OutputError{};
}

// The lines and cells with the mail domain fixed at build time.
const kestrova::MemberText& memberText() {
  static const kestrova::MemberText text(kestrova::toLocal(std::string_view(kestrova::build_texts::kMailDomain)));
  return text;
}

// A saved HTML page without the old page's member section may be one of
// today's member pages, whose loaded rows are taken instead.
Scraped scrapeHtml(const std::string& page, const kestrova::MemberSink& sink) {
  const kestrova::cli::RenderedPage rendered = kestrova::cli::renderHtmlFile(page);
  Scraped scraped{kestrova::scrapePageText(rendered.text, sink), std::nullopt, {}};
  if (scraped.section == kestrova::MemberSection::Found || !rendered.memberPage) return scraped;
  const kestrova::PortalMemberPage& memberPage = *rendered.memberPage;
  scraped.memberPage = kestrova::cli::MemberPageFound{memberPage.shape, memberPage.announcedCount,
                                                      memberPage.members.size(), 0};
  scraped.memberPage->members = kestrova::forEachMemberRecord(memberPage.members, sink);
  return scraped;
}

Scraped scrape(const std::string& page, const kestrova::MemberSink& sink) {
  // An .html page is read here too, so that an unreadable one fails the same way.
  const bool html = kestrova::cli::isHtmlPage(page);
  const kestrova::cli::PageFile file(page, html ? kestrova::cli::PageFile::Kind::RegularFile
                                                : kestrova::cli::PageFile::Kind::AnyStream);
  if (html) return scrapeHtml(page, sink);
  kestrova::cli::ScrapedTextPage scraped =
      kestrova::cli::scrapeSavedTextPage(file.bytes(), sink);
  file.checkUnchanged();
  std::string notice = scraped.notice.empty() ? "" : kestrova::cli::describePage(page) + ": " + scraped.notice;
  return {scraped.section, std::nullopt, std::move(notice)};
}

// Writes the page's rows as text.
Extracted writeText(const kestrova::cli::Options& options, kestrova::ExportFormat format) {
  ExtractOutput output(format, memberText(), options.outputFile ? nullptr : stdout,
                       options.encoding == kestrova::cli::OutputEncoding::Utf8);
  Extracted extracted{
      scrape(options.page, [&output](const kestrova::MemberRecord& member) { output.take(member); })};
  if (options.outputFile) {
    kestrova::writeExportFile(kestrova::cli::pathOfArgument(*options.outputFile), output.bytes());
  } else {
    output.flush();
  }
  extracted.rows = output.rows();
  return extracted;
}

// Writes the page's rows as a workbook. The workbook takes each row as it is
// found. To standard output it is copied once whole, since the library
// writes files it can go back in.
Extracted writeWorkbook(const kestrova::cli::Options& options) {
  Extracted extracted;
  const auto writeRows = [&](const std::filesystem::path& file) {
    kestrova::MemberWorkbook workbook(file, memberText());
    static_cast<Scraped&>(extracted) = scrape(options.page, [&](const kestrova::MemberRecord& member) {
      workbook.addMember(member);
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
  if (!workbook.is_open()) throw std::runtime_error("cannot read back the workbook written to a temporary file");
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
    writeMessage(stderr, kestrova::cli::helpHint());
    return 2;
  }
  const kestrova::cli::Options& options = *parsed.options;
  if (options.help || options.version) {
    return writeMessage(stdout, options.help ? kestrova::cli::usage() : kestrova::cli::versionText()) ? 0 : 1;
  }
  if (options.format == OutputFormat::Workbook && !options.outputFile && kestrova::cli::isTerminal(stdout)) {
    reportProblem("a workbook is not written to a terminal; give -o FILE or redirect standard output");
    return 2;
  }
  if (!options.outputFile) kestrova::useBinaryMode(stdout);  // keep the bytes as they are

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
  if (!extracted.readingNotice.empty()) reportProblem(extracted.readingNotice);
  if (extracted.memberPage) {
    for (const std::string& notice : kestrova::cli::memberPageNotices(*extracted.memberPage)) reportProblem(notice);
  } else if (const std::string notice = kestrova::cli::memberSectionNotice(extracted.section); !notice.empty()) {
    reportProblem(notice);
  }
  writeMessage(stderr, kestrova::cli::memberCountLine(extracted.rows, extracted.memberPage));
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
