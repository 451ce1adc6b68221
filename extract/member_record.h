// One member as every source gives it and every output takes it: the
// nickname and the number, each in local text (code page 936), the bytes the
// member rules are defined on. The scraping of a page's text, today's member
// pages and the member API all give records; the result list keeps them; one
// formatter makes every shown row and every written line of them, adding
// "@" and the mail domain to the number only then.
//
// A source that holds UTF-8 converts each field with toLocal()
// (extract/local_text.h) and appends the record with
// ResultList::appendRecord() (extract/result_list.h):
//
//   ResultList found;
//   found.appendRecord({toLocal(nicknameUtf8), toLocal(numberUtf8)});
//
// The nickname is kept as the source gives it, control characters and all:
// wherever it is shown or written, each byte below 0x20 and 0x7F becomes
// '?', for every source alike, in the one formatter that writes it. A number
// is checked when it enters: only one that isMemberNumber() accepts makes a
// member (the scraping gives no record for any other, and the result list
// refuses it).
#pragma once

#include <string_view>

namespace kestrova {

// The views hold as long as the bytes they view: a source's record is read
// at once (a result list copies it in).
struct MemberRecord {
  std::string_view nickname;  // may be empty
  std::string_view number;    // isMemberNumber(number)
};

// Whether `number` makes a member: it begins with one of the digits 1 to 9
// and holds no control character (no byte below 0x20, none of 0x7F), so that
// no line of an export is split or planted by it.
bool isMemberNumber(std::string_view number);

// Whether `byte` is a control character: U+0000 to U+001F or U+007F. No
// second byte of a code page 936 character has such a value.
inline bool isControlByte(char byte) {
  const auto value = static_cast<unsigned char>(byte);
  return value < 0x20 || value == 0x7F;
}

}  // namespace kestrova
