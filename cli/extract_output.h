// kestrova-extract's output: the export lines of the members as they are
// found (MemberText), in a buffer of its own. For standard output (or any
// stream) it is written a chunk at a time; for an output file it is kept
// until the file is written whole (the export writer replaces a file only
// once all of it is there).
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "export/member_text.h"

namespace kestrova::cli {

// The stream could not take what was written.
struct OutputError {};

class ExtractOutput {
 public:
  // `stream` is where the lines go a chunk at a time, or nullptr to keep them.
  // The lines are code page 936, or with `utf8` converted to UTF-8 (a CSV
  // file then starts with a byte-order mark, so that spreadsheets know it).
  // `text` must outlive the output.
  ExtractOutput(ExportFormat format, const MemberText& text, std::FILE* stream, bool utf8 = false);
  ExtractOutput(const ExtractOutput&) = delete;
  ExtractOutput& operator=(const ExtractOutput&) = delete;

  // Adds the member's line.
  void take(const MemberRecord& member);
  // Writes what is left to the stream; throws OutputError on failure.
  void flush();

  std::size_t rows() const { return rows_; }
  // What is kept (all of it without a stream).
  std::string_view bytes() const { return pending_; }

 private:
  ExportFormat format_;
  const MemberText& text_;
  std::FILE* stream_;
  bool utf8_;
  std::string pending_;  // not yet written to the stream
  std::string line_;     // a line before it is converted to UTF-8
  std::size_t rows_ = 0;
};

}  // namespace kestrova::cli
