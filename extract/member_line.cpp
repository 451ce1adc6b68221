#include "member_line.h"

#include <algorithm>

#include "local_text.h"

namespace kestrova {
namespace {

bool isDigit(char byte) { return byte >= '0' && byte <= '9'; }
bool isFirstDigit(char byte) { return byte >= '1' && byte <= '9'; }

bool hasAtLeastCharacters(std::string_view text, std::size_t wanted) {
  std::size_t characters = 0;
  for (std::size_t pos = 0; pos < text.size() && characters < wanted; pos += charLength(text, pos)) {
    ++characters;
  }
  return characters >= wanted;
}

}  // namespace

// A member line reads as the twenty replace-alls leave it: " 1".." 9" become
// "|1".."|9", then "0 ".."9 " become "0|".."9|", then every other space goes.
// The row's nickname is the text before the first '|', its account part the
// text after it, up to the next '|' and at most 255 characters.
//
// One pass does the same: steps 1-9 only turn spaces into '|', each a space
// directly before a digit 1-9, and none of them makes or removes a space that
// another looks at. Steps 10-19 then turn each remaining space directly after
// a digit into '|'; the character before that space is the one of the
// original line, since steps 1-9 change spaces only and a '|' is no digit.
// Step 20 drops the rest. So a space becomes '|' exactly when the original
// line has a digit 1-9 right after it or a digit 0-9 right before it. Digits
// and spaces are single-byte characters and never the second byte of a pair.
// The pass stops at the end of the account part; what follows is never used.
bool memberLineToRow(std::string_view line, std::string_view mailDomain, std::string& row) {
  line = trim(line);
  if (!hasAtLeastCharacters(line, 6)) return false;

  row.resize(line.size() + 2 + mailDomain.size());  // never longer than this
  char* const first = row.data();
  char* to = first;
  char* account = nullptr;  // where the account part starts, once the first '|' is out
  std::size_t accountCharacters = 0;
  bool afterDigit = false;

  const char* from = line.data();
  const char* const end = from + line.size();
  while (from < end) {
    const std::size_t length = isLeadByte(static_cast<unsigned char>(*from)) && from + 1 < end ? 2 : 1;
    const char byte = *from;
    bool separator = length == 1 && byte == '|';
    if (length == 1 && byte == ' ') {
      separator = afterDigit || (from + 1 < end && isFirstDigit(from[1]));
      if (!separator) {  // a space that is no separator is removed
        afterDigit = false;
        ++from;
        continue;
      }
    }
    if (separator) {
      if (account != nullptr) break;  // the account part ends at the next '|'
      *to++ = '|';
      account = to;
      afterDigit = false;
      ++from;
      continue;
    }
    if (account != nullptr && accountCharacters++ == kAccountPartLimit) break;
    *to++ = byte;
    if (length == 2) *to++ = from[1];
    afterDigit = length == 1 && isDigit(byte);
    from += length;
  }

  if (account == nullptr) {
    // No '|' at all: an empty nickname, and the account part is the first
    // 255 characters of the text.
    const std::string_view text(first, static_cast<std::size_t>(to - first));
    std::size_t cut = 0;
    for (std::size_t taken = 0; cut < text.size() && taken < kAccountPartLimit; ++taken) {
      cut += charLength(text, cut);
    }
    row.resize(cut);
    row.insert(row.begin(), '|');
    row.append(1, '@').append(mailDomain);
    return isFirstDigit(row[1]);
  }

  // The e-mail address starts with the account part, or with '@' when it is empty.
  if (account == to || !isFirstDigit(*account)) return false;
  *to++ = '@';
  to = std::copy(mailDomain.begin(), mailDomain.end(), to);
  row.resize(static_cast<std::size_t>(to - first));
  return true;
}

}  // namespace kestrova
