#include "extract/member_line.h"

#include <algorithm>

#include "extract/local_text.h"

namespace kestrova {
namespace {

bool isDigit(char byte) { return byte >= '0' && byte <= '9'; }
bool isFirstDigit(char byte) { return byte >= '1' && byte <= '9'; }

bool hasAtLeastCharacters(std::string_view text, std::size_t wanted) {
  if (text.size() >= 2 * wanted) return true;  // no character is longer than two bytes
  std::size_t characters = 0;
  for (std::size_t pos = 0; pos < text.size() && characters < wanted; pos += charLength(text, pos)) {
    ++characters;
  }
  return characters >= wanted;
}

// Copies the line from `from` as the replacements leave it, up to the next
// separator, and steps `from` over that separator. A separator is a '|'
// character or a space that the replacements turn into '|': one with a digit
// 1-9 right after it or a digit 0-9 right before it. Other spaces are
// dropped. Walks by characters, so that the second byte of a pair is never
// taken for a character of its own, whatever its value. Gives the end of the
// copy and whether a separator was met before the end of the line.
struct Run {
  char* end;
  bool endsAtSeparator;
};

Run copyToSeparator(const char*& position, const char* end, char* to) {
  // Walked in a local: stores through `to` (a char*) could otherwise alias
  // `position` and make the compiler store and reload it at every byte.
  const char* from = position;
  bool afterDigit = false;  // the character before, in the line, is a digit
  while (from < end) {
    const char byte = *from;
    if (isDigit(byte)) {
      // Account numbers are long runs of digits: a loop of their own.
      do *to++ = *from++;
      while (from < end && isDigit(*from));
      afterDigit = true;
      continue;
    }
    ++from;
    if (byte == ' ' || byte == '|') {
      if (byte == '|' || afterDigit || (from < end && isFirstDigit(*from))) {
        position = from;
        return {to, true};
      }
      afterDigit = false;
      continue;
    }
    *to++ = byte;
    if (isLeadByte(static_cast<unsigned char>(byte)) && from < end) *to++ = *from++;
    afterDigit = false;
  }
  position = from;
  return {to, false};
}

// Byte length of the first `characters` characters of `text`, or all of it.
std::size_t leadingCharacters(std::string_view text, std::size_t characters) {
  if (text.size() <= characters) return text.size();  // fewer characters than bytes
  std::size_t cut = 0;
  for (std::size_t taken = 0; cut < text.size() && taken < characters; ++taken) cut += charLength(text, cut);
  return cut;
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
// line has a digit 1-9 right after it or a digit 0-9 right before it.
// The pass stops at the end of the account part; what follows is never used.
bool memberLineToRow(std::string_view line, std::string_view mailDomain, std::string& row) {
  line = trim(line);
  if (!hasAtLeastCharacters(line, 6)) return false;

  row.resize(line.size() + 2 + mailDomain.size());  // never longer than this
  char* const first = row.data();
  const char* from = line.data();
  const char* const lineEnd = from + line.size();
  const Run nickname = copyToSeparator(from, lineEnd, first);

  std::size_t accountStart = 0;
  std::size_t accountEnd = 0;
  if (nickname.endsAtSeparator) {
    *nickname.end = '|';
    accountStart = static_cast<std::size_t>(nickname.end + 1 - first);
    accountEnd = static_cast<std::size_t>(copyToSeparator(from, lineEnd, nickname.end + 1).end - first);
  } else {
    // No '|' at all: an empty nickname, and the account part is the whole
    // text; the row begins with the '|'.
    accountEnd = static_cast<std::size_t>(nickname.end - first);
    row.insert(row.begin(), '|');
    accountStart = 1;
    ++accountEnd;
  }
  // The e-mail address starts with the account part, or with '@' when it is empty.
  if (accountStart == accountEnd || !isFirstDigit(row[accountStart])) return false;
  const std::string_view account(row.data() + accountStart, accountEnd - accountStart);
  std::size_t size = accountStart + leadingCharacters(account, kAccountPartLimit);
  row[size++] = '@';  // the row has room: the line's bytes plus two and the domain
  std::copy(mailDomain.begin(), mailDomain.end(), row.begin() + static_cast<std::ptrdiff_t>(size));
  row.resize(size + mailDomain.size());
  return true;
}

}  // namespace kestrova
