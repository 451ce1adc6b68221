// A multi-line text buffer with the line model of the program's hidden memo
// controls: only CR LF ends a line (a lone CR or LF stays inside its line), a
// final CR LF opens no further line, and a line is read as at most its first
// 4096 bytes.
#pragma once

#include <cstddef>
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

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

 private:
  std::string text_;
  std::size_t head_ = 0;  // deleted first lines stay in text_ until the next clear
};

// Offset of the next CR LF at or after `from`, or npos.
inline std::size_t findLineEnd(std::string_view text, std::size_t from) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  for (const char* p = begin + from; p < end;) {
    const void* cr = std::memchr(p, '\r', static_cast<std::size_t>(end - p));
    if (cr == nullptr) break;
    const char* at = static_cast<const char*>(cr);
    if (at + 1 < end && at[1] == '\n') return static_cast<std::size_t>(at - begin);
    p = at + 1;
  }
  return std::string_view::npos;
}

template <class F>
void LineBuffer::forEachLine(F&& f) const {
  const std::string_view all = text();
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = findLineEnd(all, start);
    const std::size_t next = end == std::string_view::npos ? all.size() : end + 2;
    if (end == std::string_view::npos) end = all.size();
    f(all.substr(start, std::min(end - start, kLineReadLimit)));
    start = next;
  }
}

}  // namespace kestrova
