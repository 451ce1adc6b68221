#include "cli/extract_output.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "export/row_halves.h"
#include "extract/local_text.h"
#include "extract/short_copy.h"

namespace kestrova::cli {
namespace {

constexpr std::size_t kChunk = std::size_t{1} << 16;
constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

ExtractOutput::ExtractOutput(ExportFormat format, std::FILE* stream, bool utf8)
    : format_(format), stream_(stream), utf8_(utf8) {
  if (utf8_ && format_ == ExportFormat::Csv) append("\xEF\xBB\xBF");
  append(utf8_ ? localToUtf8(exportHeader(format)) : exportHeader(format));
}

ExtractOutput::~ExtractOutput() { std::free(data_); }

void ExtractOutput::take(const MemberRow& row) {
  ++rows_;
  if (utf8_) {  // the export's line, converted
    exportLine_.clear();
    appendExportLine(exportLine_, row.text, format_);
    utf8Line_.clear();
    appendLocalAsUtf8(exportLine_, utf8Line_);
    append(utf8Line_);
  } else {
    takeLocal(row);
  }
  if (stream_ != nullptr && size_ >= kChunk) flush();
}

void ExtractOutput::takeLocal(const MemberRow& row) {
  switch (format_) {
    case ExportFormat::Emails: appendLine(row.text.substr(row.bar + 1, kMaxEmailBytes)); break;
    case ExportFormat::Nicknames: appendLine(row.text.substr(0, row.bar)); break;
    case ExportFormat::Rows: appendLine(row.text); break;
    case ExportFormat::Csv:
      exportLine_.clear();
      appendExportLine(exportLine_, row.text, format_);
      append(exportLine_);
      break;
  }
}

void ExtractOutput::flush() {
  if (size_ != 0 && std::fwrite(data_, 1, size_, stream_) != size_) throw OutputError{};
  size_ = 0;
}

void ExtractOutput::appendLine(std::string_view line) {
  char* const to = room(line.size() + kLineEnd.size());
  copyShort(to, line.data(), line.size());
  std::memcpy(to + line.size(), kLineEnd.data(), kLineEnd.size());
  size_ += line.size() + kLineEnd.size();
}

void ExtractOutput::append(std::string_view bytes) {
  copyShort(room(bytes.size()), bytes.data(), bytes.size());
  size_ += bytes.size();
}

char* ExtractOutput::grow(std::size_t size) {
  const std::size_t capacity = std::max({2 * capacity_, size_ + size, 2 * kChunk});
  char* const grown = static_cast<char*>(std::realloc(data_, capacity));
  if (grown == nullptr) throw std::bad_alloc();
  data_ = grown;
  capacity_ = capacity;
  return data_ + size_;
}

}  // namespace kestrova::cli
