// Small helpers shared by the core tests.
#pragma once

#include <array>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "export/member_text.h"
#include "extract/local_text.h"
#include "extract/page_text.h"
#include "extract/result_list.h"

namespace kestrova::testing {

// Local text from UTF-8 source text.
inline std::string L(std::string_view utf8) { return toLocal(utf8); }

// UTF-16 to local text as the program converts the browser's text, a line at
// a time: what the code page cannot hold becomes '?', a no-break space a space.
inline std::string utf16ToLocal(std::u16string_view utf16) {
  std::string out(2 * utf16.size() + kLineSlack, '\0');  // a unit gives two bytes at most
  out.resize(utf16LineToLocal(utf16, out.data(), 2 * utf16.size()).size());
  return out;
}

// Number of characters in local text.
inline std::size_t charCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += charLength(text, pos)) ++count;
  return count;
}

// Page text (UTF-8 source, '\n' line ends) in local text with CR LF line ends.
inline std::string crlf(std::string_view utf8) {
  std::string out;
  for (char c : utf8) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return toLocal(out);
}

// The mail domain the core's tests give the formatter: not the build's,
// which a vendor sets.
inline constexpr std::string_view kTestMailDomain = "qq.com";

// The rows "nickname|number@qq.com" of a list, as the grid shows them.
inline std::vector<std::string> rowsOf(const ResultList& results) {
  const MemberText text(kTestMailDomain);
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < results.resultCount(); ++i) rows.push_back(text.row(results.recordAt(i)));
  return rows;
}

// Bytes that look like UTF-8 text, and often are not: pieces of well-formed
// sequences of every length, stray and cut trail bytes, leads that UTF-8
// never uses, encoded surrogates, line ends and no-break spaces.
inline std::string randomUtf8ish(std::mt19937& random, std::size_t pieces) {
  static constexpr std::array<std::string_view, 24> kPieces = {
      "a", " ", "7", "\r", "\n", "\r\n", "|", "\t", "abcdefgh12345678", "\xC2\xA0", "\xC3\xA9",
      "张", "億", "€", "\xEF\xBF\xBD", "😀", "\xE4\xB8", "\xF0\x9F\x98", "\x80", "\xBF",
      "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"};
  std::string text;
  for (std::size_t i = 0; i < pieces; ++i) {
    if (random() % 8 == 0) {
      text.push_back(static_cast<char>(random() % 256));  // any byte at all
    } else {
      text.append(kPieces[random() % kPieces.size()]);
    }
  }
  return text;
}

}  // namespace kestrova::testing
