/*
 * Page text passes through separate plain steps: pageTextToLocal settles line ends and spaces and
 * encodes it, scanLiterally splits it with bufferLines, copies the member section and splits that
 * again, and lineToRowLiterally turns each line into a row or nothing. Positions and counts are in
 * characters, stepped with charLength, because the second byte of a two-byte character can equal
 * '|'.
 */
#include "tests/support/reference_scan.h"

#include <algorithm>

#include "extract/line_buffer.h"
#include "extract/local_text.h"
#include "extract/member_scraper.h"
#include "tests/support/icu_reference.h"

namespace kestrova::testing {
namespace {

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  // `from` must not be empty, or pos would never advance. Text put into `out` is not searched
  // again.
  for (std::size_t pos = 0; pos < text.size();) {
    if (text.substr(pos, from.size()) == from) {
      out.append(to);
      pos += from.size();
    } else {
      const std::size_t length = charLength(text, pos);
      out.append(text.substr(pos, length));
      pos += length;
    }
  }
  return out;
}

std::size_t characterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += charLength(text, pos)) ++count;
  return count;
}

// Up to `count` characters from the 1-based character position `start`.
std::string copyCharacters(std::string_view text, std::size_t start, std::size_t count) {
  std::size_t pos = 0;
  for (std::size_t i = 1; i < start && pos < text.size(); ++i) pos += charLength(text, pos);
  std::size_t end = pos;
  for (std::size_t i = 0; i < count && end < text.size(); ++i) end += charLength(text, end);
  return std::string(text.substr(pos, end - pos));
}

// The 1-based character position of the first '|' character, 0 when none.
std::size_t characterPositionOfBar(std::string_view text) {
  std::size_t position = 1;
  for (std::size_t pos = 0; pos < text.size(); pos += charLength(text, pos), ++position) {
    if (text[pos] == '|') return position;
  }
  return 0;
}

// Without the cast, bytes from 0x80 up would be negative where char is signed and count as
// controls.
bool isControl(char byte) { return static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F; }

}  // namespace

std::vector<std::string_view> bufferLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    const std::size_t lineEnd = end == std::string_view::npos ? text.size() : end;
    // The views point into `text`, which must outlive them.
    lines.push_back(text.substr(start, std::min(lineEnd - start, kLineReadLimit)));
    if (end == std::string_view::npos) break;
    start = end + 2;
  }
  return lines;
}

std::optional<std::string> lineToRowLiterally(std::string_view line, std::string_view mailDomain) {
  std::string text(trim(line));
  if (characterCount(text) <= 5) return std::nullopt;
  // Only a space beside a digit becomes a separator. "A1 2345 6" becomes "A1|2345|6", giving
  // nickname "A1" and number "2345"; "7 cats 12345" becomes "7|cats|12345", whose number "cats" is
  // refused below.
  for (char d = '1'; d <= '9'; ++d) text = replaceAll(text, std::string{' ', d}, std::string{'|', d});
  for (char d = '0'; d <= '9'; ++d) text = replaceAll(text, std::string{d, ' '}, std::string{d, '|'});
  text = replaceAll(text, " ", "");
  const std::size_t p = characterPositionOfBar(text);
  // Without a bar p is 0, so the whole text is the number and the nickname stays empty: "123456"
  // gives "|123456@" and the domain.
  std::string number = copyCharacters(text, p + 1, 255);
  if (const std::size_t bar = characterPositionOfBar(number); bar != 0) number = copyCharacters(number, 1, bar - 1);
  std::string nickname = p <= 1 ? "" : copyCharacters(text, 1, p - 1);
  if (number.empty() || number[0] < '1' || number[0] > '9') return std::nullopt;
  if (std::any_of(number.begin(), number.end(), isControl)) return std::nullopt;
  std::replace_if(nickname.begin(), nickname.end(), isControl, '?');
  return nickname + "|" + number + "@" + std::string(mailDomain);
}

std::vector<std::string> scanLiterally(std::string_view localPageText, std::string_view mailDomain) {
  bool opened = false;  // an opening line was met
  bool closed = false;  // a closing line was met
  std::string section;  // the second buffer: trimmed lines, each with its CR LF
  for (const std::string_view line : bufferLines(localPageText)) {
    // Neither flag is reset: a closing line met before any opening line leaves the section empty,
    // and an opening line after the close adds nothing. The opening line itself is copied, so the
    // deletion below removes it.
    if (isOpeningLine(line)) opened = true;
    if (isClosingLine(line)) closed = true;
    if (opened && !closed) section.append(trim(line)).append("\r\n");
  }
  const std::size_t firstLineEnd = section.find("\r\n");
  section.erase(0, firstLineEnd == std::string::npos ? section.size() : firstLineEnd + 2);

  std::vector<std::string> rows;
  for (const std::string_view line : bufferLines(section)) {
    if (std::optional<std::string> row = lineToRowLiterally(line, mailDomain)) rows.push_back(std::move(*row));
  }
  return rows;
}

std::string pageTextToLocal(std::u16string_view pageText) {
  std::u16string normalised;
  for (std::size_t i = 0; i < pageText.size(); ++i) {
    const char16_t unit = pageText[i];
    // The look back is at the original text, so "a\n\nb" becomes "a\r\n\r\nb" and an existing CR
    // LF gains no second CR.
    if (unit == u'\n' && (i == 0 || pageText[i - 1] != u'\r')) normalised += u'\r';
    normalised += unit == u'\u00A0' ? u' ' : unit;
  }
  return icuToLocal(normalised);
}

std::string pageFileToLocal(std::string_view bytes) { return pageTextToLocal(decodePageFile(bytes)); }

}  // namespace kestrova::testing
