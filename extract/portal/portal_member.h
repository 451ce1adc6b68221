// Members of today's portal pages (the member table, the paged member page)
// and of the portal's member API, made into member records that go the same
// way as the rows of the old group page: the same list, count and exports,
// byte for byte as a row with the same nickname and number.
//
// The nickname is the member's QQ nickname as the page shows it (HTML
// entities already decoded), UTF-16. It becomes local text as the page text
// does: a no-break space reads as a space, every character the code page
// cannot hold becomes '?'. Then:
// - blanks and control characters at either end go, as a member line of the
//   old page is trimmed;
// - every '|' becomes '?': a row holds one '|', the one between nickname and
//   e-mail address, so that cutting a row there gives back both halves (a
//   member whose nickname held '|' would otherwise come apart, or be lost, as
//   on the old page);
// - line breaks and other control characters inside the nickname stay in the
//   record: the one formatter (export/member_text.h) writes each of them as
//   '?' in the grid and in every export, whatever page the member came from;
// - it is cut to its first kNicknameLimit bytes, at the end of a character,
//   as the old page's lines are read to 4096 bytes at most.
//
// The number must be 5 to 11 ASCII digits, the first of them 1-9 (blanks
// around it are ignored); anything else is no member.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "extract/member_record.h"
#include "extract/result_list.h"

namespace kestrova {

// The longest nickname a member record takes, in bytes of local text.
inline constexpr std::size_t kNicknameLimit = 4096;

// A member as a page or the member API gives it.
struct PortalMember {
  std::u16string nickname;
  std::u16string number;
};

// The bytes of the member record made of a PortalMember.
struct PortalMemberRecord {
  std::string nickname;
  std::string number;

  MemberRecord record() const { return {nickname, number}; }
};

// Whether `number` (blanks around it aside) is a QQ number.
bool isQQNumber(std::u16string_view number);

// The member record of `member`, or nothing when its number is no QQ number.
std::optional<PortalMemberRecord> memberRecordOf(const PortalMember& member);

// Gives the records of `members` to `take`, in order, skipping those that
// are no member; gives how many records were made.
std::size_t forEachMemberRecord(const std::vector<PortalMember>& members,
                                const std::function<void(const MemberRecord&)>& take);

// The same, appended to `results`.
std::size_t appendPortalMembers(const std::vector<PortalMember>& members, ResultList& results);

}  // namespace kestrova
