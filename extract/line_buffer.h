// A multi-line text buffer with the line model of the program's hidden memo
// controls: only CR LF ends a line (a lone CR or LF stays inside its line), a
// final CR LF opens no further line, and a line is read as at most its first
// 4096 bytes.
#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "byte_words.h"

namespace kestrova {

class LineBuffer {
 public:
  static constexpr std::size_t kLineReadLimit = 4096;

  void clear();
  void setText(std::string text);
  std::string_view text() const { return std::string_view(text_).substr(head_); }
  bool isEmpty() const { return text().empty(); }

  // Adds the line and a CR LF at the end; an empty line stays a line.
  void appendLine(std::string_view line);
  // Removes the first line with its CR LF; nothing on an empty buffer.
  void deleteFirstLine();

  // Calls f(line) for every line, each cut to its first 4096 bytes.
  template <class F>
  void forEachLine(F&& f) const;
  std::vector<std::string_view> lines() const;
  std::size_t lineCount() const;

  // Room for `bytes` more bytes of text, so that appending them moves nothing.
  void reserveMore(std::size_t bytes) { text_.reserve(text_.size() + bytes); }

 private:
  std::string text_;
  std::size_t head_ = 0;  // deleted first lines stay in text_ until the next clear
};

// Offset of the next CR LF at or after `from`, or npos.
inline std::size_t findLineEnd(std::string_view text, std::size_t from) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* p = begin + from;
  if constexpr (words::kUsable) {
    // Lines are short: eight bytes at a time here is quicker than a call to
    // memchr for each.
    while (end - p >= 8) {
      const std::uint64_t crs = words::marksOf(words::load(p), '\r');
      if (crs == 0) {
        p += 8;
        continue;
      }
      const char* const cr = p + words::firstMarked(crs);
      if (cr + 1 < end && cr[1] == '\n') return static_cast<std::size_t>(cr - begin);
      p = cr + 1;
    }
  }
  while (p < end) {
    const void* cr = std::memchr(p, '\r', static_cast<std::size_t>(end - p));
    if (cr == nullptr) break;
    const char* at = static_cast<const char*>(cr);
    if (at + 1 < end && at[1] == '\n') return static_cast<std::size_t>(at - begin);
    p = at + 1;
  }
  return std::string_view::npos;
}

// Calls f(line) for every line of `text` under the buffer's line model, each
// cut to its first 4096 bytes.
template <class F>
void forEachLine(std::string_view text, F&& f) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = findLineEnd(text, start);
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 2;
    if (end == std::string_view::npos) end = text.size();
    f(text.substr(start, std::min(end - start, LineBuffer::kLineReadLimit)));
    start = next;
  }
}

template <class F>
void LineBuffer::forEachLine(F&& f) const {
  kestrova::forEachLine(text(), std::forward<F>(f));
}

}  // namespace kestrova
