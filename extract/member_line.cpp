#include "member_line.h"

#include "local_text.h"

namespace kestrova {
namespace {

bool isDigit(char byte) { return byte >= '0' && byte <= '9'; }
bool isFirstDigit(char byte) { return byte >= '1' && byte <= '9'; }

}  // namespace

// Why one pass equals the twenty replace-alls:
// - Steps 1-9 (" d" -> "|d", d = 1..9) only turn spaces into '|', each one a
//   space directly before a digit 1-9. No step creates or removes a space that
//   another of them looks at, so together they turn every space before a
//   digit 1-9 into '|'.
// - Steps 10-19 ("d " -> "d|", d = 0..9) then turn every remaining space
//   directly after a digit into '|'. The character before such a space is the
//   same as in the original line: steps 1-9 change spaces only, and a space
//   turned into '|' is no digit.
// - Step 20 drops every space still left.
// Digits and spaces are single-byte characters and never the second byte of a
// pair, so testing the neighbouring characters is testing the neighbouring bytes.
void insertSeparators(std::string_view line, std::string& out) {
  out.clear();
  out.reserve(line.size());
  bool afterDigit = false;
  for (std::size_t pos = 0; pos < line.size();) {
    const std::size_t length = charLength(line, pos);
    const char byte = line[pos];
    if (length == 1 && byte == ' ') {
      const bool beforeFirstDigit = pos + 1 < line.size() && isFirstDigit(line[pos + 1]);
      if (beforeFirstDigit || afterDigit) out.push_back('|');
      afterDigit = false;
    } else {
      out.append(line, pos, length);
      afterDigit = length == 1 && isDigit(byte);
    }
    pos += length;
  }
}

bool memberLineToRow(std::string_view line, std::string_view mailDomain, std::string& row) {
  line = trim(line);

  // Only a line of six characters or more can be a member line.
  std::size_t characters = 0;
  for (std::size_t pos = 0; pos < line.size() && characters < 6; pos += charLength(line, pos)) {
    ++characters;
  }
  if (characters < 6) return false;

  thread_local std::string fields;
  insertSeparators(line, fields);
  const std::string_view text(fields);

  // The nickname ends at the first '|'; the account part follows it, at most
  // 255 characters and never past a further '|'.
  const std::size_t bar = findChar(text, '|');
  const std::size_t accountStart = bar == std::string_view::npos ? 0 : bar + 1;
  std::size_t accountEnd = accountStart;
  for (std::size_t taken = 0; accountEnd < text.size() && taken < kAccountPartLimit; ++taken) {
    if (text[accountEnd] == '|') break;
    accountEnd += charLength(text, accountEnd);
  }
  const std::string_view account = text.substr(accountStart, accountEnd - accountStart);
  // The e-mail address starts with the account part, or with '@' when it is empty.
  if (account.empty() || !isFirstDigit(account.front())) return false;

  const std::string_view nickname = text.substr(0, accountStart == 0 ? 0 : bar);
  row.clear();
  row.reserve(nickname.size() + account.size() + mailDomain.size() + 2);
  row.append(nickname).append(1, '|').append(account).append(1, '@').append(mailDomain);
  return true;
}

}  // namespace kestrova
