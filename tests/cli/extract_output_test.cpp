#include "cli/extract_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "export/export_text.h"
#include "extract/member_scraper.h"
#include "extract/result_list.h"
#include "tests/support/member_page.h"

namespace kestrova::cli {
namespace {

// A generated page of many chunks, and members the export must write with
// care: a 0x7C second byte (億) in the nickname, an e-mail address beyond
// 255 bytes, control characters in a nickname.
std::string page() {
  std::string text = testing::generateMemberPage(1 << 20);
  const std::string extra = "\n億萬 20481632\n億 3" + std::string(300, '7') + "\na\tb\x1B[2J 30481632\n";
  return text.insert(text.find('\n', text.size() / 2), extra);
}

// What the stream got, read back whole.
std::string contents(std::FILE* stream) {
  std::rewind(stream);
  std::string bytes;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, stream)) > 0;) bytes.append(buffer, got);
  return bytes;
}

std::string formatName(const ::testing::TestParamInfo<ExportFormat>& format) {
  switch (format.param) {
    case ExportFormat::Emails: return "Emails";
    case ExportFormat::Nicknames: return "Nicknames";
    case ExportFormat::Rows: return "Rows";
    case ExportFormat::Csv: return "Csv";
  }
  return "";
}

class ExtractOutputFormats : public ::testing::TestWithParam<ExportFormat> {};

// Kept whole or written in chunks, the output is the export's text of the
// same members, byte for byte.
TEST_P(ExtractOutputFormats, WritesWhatTheExportWrites) {
  const MemberText memberText("qq.com");
  const std::string text = page();
  ResultList results;
  scrapePageFile(text, [&results](const MemberRecord& member) { results.appendRecord(member); });
  const std::string expected = exportText(results, GetParam(), memberText);
  ASSERT_GT(expected.size(), std::size_t{1} << 17);

  ExtractOutput kept(GetParam(), memberText, nullptr);
  std::FILE* const stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  ExtractOutput streamed(GetParam(), memberText, stream);
  scrapePageFile(text, [&](const MemberRecord& member) {
    kept.take(member);
    streamed.take(member);
  });
  streamed.flush();
  EXPECT_EQ(kept.bytes(), expected);
  EXPECT_EQ(kept.rows(), results.resultCount());
  EXPECT_EQ(contents(stream), expected);
  std::fclose(stream);
}

INSTANTIATE_TEST_SUITE_P(Formats, ExtractOutputFormats,
                         ::testing::Values(ExportFormat::Emails, ExportFormat::Nicknames, ExportFormat::Rows,
                                           ExportFormat::Csv),
                         formatName);

}  // namespace
}  // namespace kestrova::cli
