// The scraping done literally, step by step, on a whole page text in local
// text: its lines taken as a line buffer holds them, the section copied line
// by line into a second buffer under two flags, its first line deleted, and
// each remaining line converted by the separator replacements one after the
// other. The reference the one-pass scraping and line conversion must match.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova::testing {

// A line buffer's lines: only CR LF ends a line (a lone CR or LF stays inside
// its line), a final CR LF opens no further line, and a line is read as at
// most its first 4096 bytes.
std::vector<std::string_view> bufferLines(std::string_view text);

// One member line converted literally: trimmed; nothing when it has five
// characters or fewer; then " 1".." 9" replaced by "|1".."|9" and "0 ".."9 "
// by "0|".."9|", each a replace-all on the text the one before left, and
// every remaining space removed. The nickname is the text before its first
// '|' character, the number up to 255 characters after it, cut at its own
// first '|'. The row "nickname|number@mailDomain" when the number begins
// with 1 to 9 and holds no control character (a byte below 0x20 or 0x7F),
// each control character of the nickname written as '?'; else nothing.
std::optional<std::string> lineToRowLiterally(std::string_view line, std::string_view mailDomain);

// The rows the literal scan gives for a page text in local text.
std::vector<std::string> scanLiterally(std::string_view localPageText, std::string_view mailDomain);

// The capture's conversion of a whole page text: LF and CR LF become CR LF
// (a lone CR stays), U+00A0 becomes a space, then code page 936 by ICU.
std::string pageTextToLocal(std::u16string_view pageText);
// A saved page file decoded (decodePageFile) and converted so.
std::string pageFileToLocal(std::string_view bytes);

}  // namespace kestrova::testing
