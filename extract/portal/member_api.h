// What reading a group's members through the portal's member API takes that
// needs no browser: the session token the API asks for, the group number of
// a member page, and the paging of one read with the members it gathered.
// The requests themselves go out from the page (the browser's reader).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "extract/portal/portal_member.h"

namespace kestrova {

// The API's "bkn" of the session cookie `skey`: t = 5381, then for each
// UTF-16 unit t += (t << 5) + unit, and t & 0x7fffffff (as the page's own
// script computes it, whose arithmetic wraps at 32 bits).
std::uint32_t bknOfSkey(std::u16string_view skey);

// The group number of a member page: the gid= or gc= parameter of its
// address ("member.html#gid=123456", "manage.html#/member-manage/
// base-manage?gc=123456"), else the last "(number)" of its title ("群名
// (123456)", full-width brackets too); a number is 5 to 12 digits, the first
// 1-9. Empty when neither has one.
std::u16string groupNumberOfPage(std::u16string_view address, std::u16string_view title);

// One read of a group's member list: which rows to ask for next, and the
// members of the replies, once each (by number), in the API's order. The
// rows are asked for 41 at a time (st to end, end inclusive), from 0 until
// the group's count. The read trusts no reply: one with more rows than asked
// for, a count that differs from the first reply's or exceeds kMemberLimit,
// and no rows before the count is reached all end it.
class MemberListRead {
 public:
  static constexpr std::size_t kRowsPerRequest = 41;
  // The most members a read takes: far above the portal's largest groups
  // (3,000 members), and a bound on what a reply can make the program hold.
  static constexpr std::size_t kMemberLimit = 200'000;

  struct Rows {
    std::size_t first;  // st
    std::size_t last;   // end, inclusive
  };

  enum class Step {
    More,           // ask for nextRows()
    Complete,       // every row of the count has been asked for and given
    CountChanged,   // the group's count differs from the first reply's
    TooManyMembers, // the count exceeds kMemberLimit
    TooManyRows,    // more rows than asked for
    EndedEarly,     // no rows, before the count was reached
  };

  // The rows to ask for next.
  Rows nextRows() const { return {next_, next_ + kRowsPerRequest - 1}; }

  // Takes the reply to nextRows(): the group's count and the rows given.
  Step take(std::size_t count, std::vector<PortalMember> rows);

  // Members gathered so far (different numbers).
  std::size_t membersRead() const { return members_.size(); }
  // The group's count from the first reply on.
  std::optional<std::size_t> count() const { return count_; }
  // The count a reply that changed it gave.
  std::size_t changedCount() const { return changedCount_; }

  // Gives the members gathered so far: the read holds none of them, nor
  // their numbers, afterwards.
  std::vector<PortalMember> takeMembers();

 private:
  // The slot of numberSlots_ that holds the member with `number`, else the
  // free slot where it goes.
  std::uint32_t& numberSlot(std::u16string_view number);
  // Room for `members` members in numberSlots_, at most half of it used.
  void reserveNumbers(std::size_t members);

  std::size_t next_ = 0;
  std::optional<std::size_t> count_;
  std::size_t changedCount_ = 0;
  std::vector<PortalMember> members_;
  // The members' numbers, as a hash table of places in members_ (place + 1;
  // 0 is a free slot) with linear probing: one block of memory however many
  // members were read, so that a read of 100,000 members ends without
  // letting go of 100,000 nodes and strings on the window's thread.
  std::vector<std::uint32_t> numberSlots_;
};

}  // namespace kestrova
