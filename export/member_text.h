// The one place a member record (extract/member_record.h) becomes text: the
// row the grid shows, the line of each export file and of kestrova-extract's
// output, and the workbook's cells. All of it local text (code page 936).
//
// The mail domain is added here, and only here: the e-mail address is the
// number, "@" and the domain, cut to its first 255 bytes in every export
// (the grid's row and a whole-row line show it uncut). Every control
// character of a nickname (a byte below 0x20, or 0x7F) is written as '?',
// whichever source gave it, so that no field of a file or the grid holds
// one; a record's number holds none (isMemberNumber).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "extract/member_record.h"

namespace kestrova {

enum class ExportFormat {
  Emails,     // one e-mail address per line
  Nicknames,  // one nickname per line (an empty one as an empty line)
  Rows,       // "nickname|e-mail" per line, as the grid shows each member
  Csv,        // a spreadsheet-ready table: the header "昵称,QQ号,邮箱", then
              // each member's nickname, account number and e-mail address
};

// The e-mail address of an export is cut to its first this many bytes; the
// nickname has no limit.
inline constexpr std::size_t kMaxEmailBytes = 255;

class MemberText {
 public:
  // `mailDomain` is local text, without the '@'.
  explicit MemberText(std::string_view mailDomain);

  // "nickname|number@domain": the grid's row of the member.
  std::string row(const MemberRecord& record) const;

  // What a file of the format begins with: the CSV's header line, or nothing.
  static std::string header(ExportFormat format);
  // Appends the record's line of the format, CR LF included.
  void appendLine(std::string& out, const MemberRecord& record, ExportFormat format) const;

  // The workbook's cells of a member, as the CSV's fields before quoting:
  // the nickname, the account number and the e-mail address. They view the
  // record's bytes, or `room` where a cell had to be made.
  struct Cells {
    std::string_view nickname;
    std::string_view account;
    std::string_view email;
  };
  Cells cells(const MemberRecord& record, std::string& room) const;

 private:
  // "nickname|number@domain", the nickname as shown.
  void appendRow(std::string& out, const MemberRecord& record) const;
  // The e-mail address, cut to kMaxEmailBytes.
  void appendEmail(std::string& out, const MemberRecord& record) const;

  std::string suffix_;  // "@" and the domain
  bool suffixHoldsAt_;  // the domain itself holds an '@' byte
};

// The nickname as every output writes it: `nickname` itself when it holds
// no control character, else a copy in `room` with each one made '?'.
std::string_view shownNickname(std::string_view nickname, std::string& room);

}  // namespace kestrova
