#include "export/member_text.h"

#include <algorithm>

#include "extract/local_text.h"

namespace kestrova {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Makes each control character of out[from..] a '?'.
void questionControls(std::string& out, std::size_t from) {
  for (auto it = out.begin() + static_cast<std::ptrdiff_t>(from); it != out.end(); ++it) {
    if (isControlByte(*it)) *it = '?';
  }
}

void appendShownNickname(std::string& out, std::string_view nickname) {
  const std::size_t from = out.size();
  out.append(nickname);
  questionControls(out, from);
}

// RFC 4180 quotes a field that holds a comma, a quote or a line break. No
// second byte of a code page 936 character has any of these values, so a byte
// test is exact.
bool needsQuotes(std::string_view field) {
  return std::any_of(field.begin(), field.end(), [](char byte) {
    return byte == ',' || byte == '"' || byte == '\r' || byte == '\n';
  });
}

// Appends a field, quoted with its quotes doubled where it needs it. `prefix`
// goes in front of the field, inside its quotes, and needs none itself.
void appendCsvField(std::string& out, std::string_view prefix, std::string_view field) {
  if (!needsQuotes(field)) {
    out.append(prefix);
    out.append(field);
    return;
  }
  out.push_back('"');
  out.append(prefix);
  for (char byte : field) {
    if (byte == '"') out.push_back('"');
    out.push_back(byte);
  }
  out.push_back('"');
}

// Nicknames are chosen by strangers: one that a spreadsheet would run as a
// formula gets a leading apostrophe, which makes it plain text. One that
// begins with an apostrophe itself gets another, so that dropping the first
// apostrophe of a guarded field always gives the nickname back.
std::string_view formulaGuard(std::string_view nickname) {
  const bool risky =
      !nickname.empty() && std::string_view("=+-@\t\r'").find(nickname.front()) != std::string_view::npos;
  return risky ? "'" : "";
}

// The account number in an e-mail address as an export writes it (cut to
// 255 bytes): the address up to its last '@' character, or all of it when it
// has none (cut before its domain). Searched by characters: an address cut
// before its domain may end in characters whose second byte has the value
// of '@'.
std::string_view accountInEmail(std::string_view email) {
  std::size_t lastAt = std::string_view::npos;
  for (std::size_t from = 0;;) {
    const std::size_t found = findChar(email.substr(from), '@');
    if (found == std::string_view::npos) break;
    lastAt = from + found;
    from = lastAt + 1;  // an '@' is one byte: the next character begins after it
  }
  return email.substr(0, lastAt);
}

// Whether the number is plain ASCII without an '@': its address's last '@'
// is then the domain's own, and the account is the number itself.
bool isPlainNumber(std::string_view number) {
  return std::none_of(number.begin(), number.end(),
                      [](char byte) { return byte == '@' || static_cast<unsigned char>(byte) >= 0x80; });
}

}  // namespace

std::string_view shownNickname(std::string_view nickname, std::string& room) {
  if (std::none_of(nickname.begin(), nickname.end(), isControlByte)) return nickname;
  room.clear();
  appendShownNickname(room, nickname);
  return room;
}

MemberText::MemberText(std::string_view mailDomain)
    : suffix_("@" + std::string(mailDomain)), suffixHoldsAt_(mailDomain.find('@') != std::string_view::npos) {}

void MemberText::appendRow(std::string& out, const MemberRecord& record) const {
  appendShownNickname(out, record.nickname);
  out.push_back('|');
  out.append(record.number);
  out.append(suffix_);
}

void MemberText::appendEmail(std::string& out, const MemberRecord& record) const {
  const std::size_t numberBytes = std::min(record.number.size(), kMaxEmailBytes);
  out.append(record.number.substr(0, numberBytes));
  out.append(std::string_view(suffix_).substr(0, kMaxEmailBytes - numberBytes));
}

std::string MemberText::row(const MemberRecord& record) const {
  std::string row;
  row.reserve(record.nickname.size() + 1 + record.number.size() + suffix_.size());
  appendRow(row, record);
  return row;
}

std::string MemberText::header(ExportFormat format) {
  if (format != ExportFormat::Csv) return {};
  return toLocal(std::string_view("昵称,QQ号,邮箱\r\n"));
}

MemberText::Cells MemberText::cells(const MemberRecord& record, std::string& room) const {
  // One reservation for both cells that may be made, so that neither moves.
  room.clear();
  room.reserve(record.nickname.size() + kMaxEmailBytes);
  const std::string_view nickname = shownNickname(record.nickname, room);
  const std::size_t emailStart = room.size();
  appendEmail(room, record);
  const std::string_view email = std::string_view(room).substr(emailStart);
  const bool numberIsAccount =
      record.number.size() < kMaxEmailBytes && !suffixHoldsAt_ && isPlainNumber(record.number);
  return {nickname, numberIsAccount ? record.number : accountInEmail(email), email};
}

void MemberText::appendLine(std::string& out, const MemberRecord& record, ExportFormat format) const {
  switch (format) {
    case ExportFormat::Emails: appendEmail(out, record); break;
    case ExportFormat::Nicknames: appendShownNickname(out, record.nickname); break;
    case ExportFormat::Rows: appendRow(out, record); break;
    case ExportFormat::Csv: {
      thread_local std::string room;  // kept for the next line
      const Cells cells = this->cells(record, room);
      appendCsvField(out, formulaGuard(cells.nickname), cells.nickname);
      out.push_back(',');
      appendCsvField(out, {}, cells.account);
      out.push_back(',');
      appendCsvField(out, {}, cells.email);
      break;
    }
  }
  out.append(kLineEnd);
}

}  // namespace kestrova
