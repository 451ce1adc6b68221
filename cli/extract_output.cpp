/*
 * Collects the members' export lines in one buffer, starting with the format's header. With a
 * stream, the buffer is emptied whenever it reaches a chunk, and a last flush() must write the
 * rest.
 */
#include "cli/extract_output.h"

#include "extract/local_text.h"

namespace kestrova::cli {
namespace {

constexpr std::size_t kChunk = std::size_t{1} << 16;

}  // namespace

ExtractOutput::ExtractOutput(ExportFormat format, const MemberText& text, std::FILE* stream, bool utf8)
    : format_(format), text_(text), stream_(stream), utf8_(utf8) {
  // Before a line is added the buffer holds less than one chunk, so the second chunk is room for
  // that line.
  if (stream_ != nullptr) pending_.reserve(2 * kChunk);
  if (utf8_ && format_ == ExportFormat::Csv) pending_.append("\xEF\xBB\xBF");
  const std::string header = MemberText::header(format_);
  if (utf8_) {
    appendLocalAsUtf8(header, pending_);
  } else {
    pending_.append(header);
  }
}

void ExtractOutput::take(const MemberRecord& member) {
  ++rows_;
  if (utf8_) {
    line_.clear();
    text_.appendLine(line_, member, format_);
    appendLocalAsUtf8(line_, pending_);
  } else {
    text_.appendLine(pending_, member, format_);
  }
  if (stream_ != nullptr && pending_.size() >= kChunk) flush();
}

void ExtractOutput::flush() {
  // Bytes pending here need a stream.
  if (!pending_.empty() && std::fwrite(pending_.data(), 1, pending_.size(), stream_) != pending_.size()) {
    throw OutputError{};
  }
  pending_.clear();
}

}  // namespace kestrova::cli
