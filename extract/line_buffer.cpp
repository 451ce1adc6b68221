/*
 * Holds text as one string with a start offset, head_, so dropping the first line moves the offset
 * and erases no bytes.
 */
#include "line_buffer.h"

namespace kestrova {

void LineBuffer::clear() {
  text_.clear();
  head_ = 0;
}

void LineBuffer::setText(std::string text) {
  text_ = std::move(text);
  // An offset into the old text would skip bytes of the new one.
  head_ = 0;
}

void LineBuffer::appendLine(std::string_view line) {
  text_.append(line).append("\r\n", 2);
}

void LineBuffer::deleteFirstLine() {
  const std::size_t end = findLineEnd(text(), 0);
  // The end found counts from head_, and 2 more passes the CR LF: with head_ 0, "ab\r\n" gives 4.
  // With no line end, nothing remains.
  head_ = end == std::string_view::npos ? text_.size() : head_ + end + 2;
}

std::vector<std::string_view> LineBuffer::lines() const {
  std::vector<std::string_view> all;
  forEachLine([&all](std::string_view line) { all.push_back(line); });
  return all;
}

std::size_t LineBuffer::lineCount() const {
  std::size_t count = 0;
  forEachLine([&count](std::string_view) { ++count; });
  return count;
}

}  // namespace kestrova
