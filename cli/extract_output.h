// kestrova-extract's output: the export lines of the rows as they are made,
// in a buffer of its own. For standard output (or any stream) it is written
// a chunk at a time; for an output file it is kept until the file is written
// whole (the export writer replaces a file only once all of it is there).
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "export/export_text.h"
#include "extract/member_line.h"

namespace kestrova::cli {

// The stream could not take what was written.
struct OutputError {};

class ExtractOutput {
 public:
  // `stream` is where the lines go a chunk at a time, or nullptr to keep them.
  // The lines are code page 936, or with `utf8` converted to UTF-8 (a CSV
  // file then starts with a byte-order mark, so that spreadsheets know it).
  ExtractOutput(ExportFormat format, std::FILE* stream, bool utf8 = false);
  ~ExtractOutput();
  ExtractOutput(const ExtractOutput&) = delete;
  ExtractOutput& operator=(const ExtractOutput&) = delete;

  // Adds the row's line: the same bytes appendExportLine makes, cut from the
  // row by its '|' position instead of a search.
  void take(const MemberRow& row);
  // Writes what is left to the stream; throws OutputError on failure.
  void flush();

  std::size_t rows() const { return rows_; }
  // What is kept (all of it without a stream).
  std::string_view bytes() const { return {data_, size_}; }

 private:
  void takeLocal(const MemberRow& row);
  void append(std::string_view bytes);
  void appendLine(std::string_view line);
  // Room for `size` more bytes, grown as needed; gives where they go.
  char* room(std::size_t size) { return size_ + size <= capacity_ ? data_ + size_ : grow(size); }
  char* grow(std::size_t size);

  ExportFormat format_;
  std::FILE* stream_;
  bool utf8_;
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::size_t rows_ = 0;
  // A line made whole by the export before it is added: a CSV line, or any
  // line that is converted to UTF-8.
  std::string exportLine_;
  std::string utf8Line_;  // that line in UTF-8
};

}  // namespace kestrova::cli
