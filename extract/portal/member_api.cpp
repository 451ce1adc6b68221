/*
 * Finds a group's number in a page's address or title, derives a 31-bit hash from a key string,
 * and collects a member list that arrives in several replies. Each reply goes through take, which
 * checks it against the first reply's count, drops repeated numbers and moves on to the next range
 * of rows. Members stay in arrival order, while an open-addressing table beside them holds their
 * places for the duplicate test. takeMembers then hands the list over and empties both.
 */
#include "extract/portal/member_api.h"

#include <array>
#include <functional>
#include <utility>

namespace kestrova {
namespace {

constexpr std::size_t kShortestGroupNumber = 5;
constexpr std::size_t kLongestGroupNumber = 12;

// The smallest table of a read's numbers.
constexpr std::size_t kFewestNumberSlots = 64;

bool isDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

// The length test comes first, so front() is never reached on empty digits.
bool isGroupNumber(std::u16string_view digits) {
  return digits.size() >= kShortestGroupNumber && digits.size() <= kLongestGroupNumber &&
         digits.front() != u'0';
}

// The digits from `at` on.
std::u16string_view digitsAt(std::u16string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && isDigit(text[end])) ++end;
  return text.substr(at, end - at);
}

// The value of the parameter `name` ("gid=") of an address, where it begins
// a parameter: after '?', '#' or '&'.
std::u16string_view parameterDigits(std::u16string_view address, std::u16string_view name) {
  // A hit inside a longer name is passed over: in "?agid=1&gid=23456" the second hit gives 23456.
  for (std::size_t at = address.find(name); at != std::u16string_view::npos;
       at = address.find(name, at + 1)) {
    if (at == 0) continue;
    const char16_t before = address[at - 1];
    if (before == u'?' || before == u'#' || before == u'&') return digitsAt(address, at + name.size());
  }
  return {};
}

// The last "(digits)" or "（digits）" of a title.
std::u16string_view bracketedDigits(std::u16string_view title) {
  std::u16string_view found;
  for (std::size_t at = 0; at < title.size(); ++at) {
    if (title[at] != u'(' && title[at] != u'\uFF08') continue;
    const std::u16string_view digits = digitsAt(title, at + 1);
    const std::size_t close = at + 1 + digits.size();
    if (close < title.size() && (title[close] == u')' || title[close] == u'\uFF09')) found = digits;
  }
  return found;
}

}  // namespace

std::uint32_t bknOfSkey(std::u16string_view skey) {
  std::uint32_t t = 5381;
  // Each step is t * 33 + unit modulo 2^32: "a" gives 5381 * 33 + 97 = 177670.
  for (const char16_t unit : skey) t += (t << 5) + unit;
  return t & 0x7fffffffU;
}

std::u16string groupNumberOfPage(std::u16string_view address, std::u16string_view title) {
  const std::array<std::u16string_view, 3> found{parameterDigits(address, u"gid="),
                                                 parameterDigits(address, u"gc="), bracketedDigits(title)};
  for (const std::u16string_view digits : found) {
    if (isGroupNumber(digits)) return std::u16string(digits);
  }
  return {};
}

MemberListRead::Step MemberListRead::take(std::size_t count, std::vector<PortalMember> rows) {
  if (count_ && count != *count_) {
    changedCount_ = count;
    return Step::CountChanged;
  }
  if (count > kMemberLimit) return Step::TooManyMembers;
  if (!count_) {
    // Room for the whole group at once: no rehash of thousands of numbers
    // between two replies.
    reserveNumbers(count + kRowsPerRequest);
    members_.reserve(count);
  }
  count_ = count;
  const Rows asked = nextRows();
  if (rows.size() > asked.last - asked.first + 1) return Step::TooManyRows;
  if (rows.empty() && asked.first < count) return Step::EndedEarly;
  // Must precede the loop: growing the table inside it would invalidate the slot reference.
  reserveNumbers(members_.size() + rows.size());
  for (PortalMember& row : rows) {
    std::uint32_t& slot = numberSlot(row.number);
    if (slot != 0) continue;
    // Places are stored plus one, since 0 marks a free slot.
    slot = static_cast<std::uint32_t>(members_.size() + 1);
    members_.push_back(std::move(row));
  }
  // Advances by the rows asked for, not those received, so short replies and duplicates don't
  // shift later ranges.
  next_ = asked.last + 1;
  return next_ >= count ? Step::Complete : Step::More;
}

std::vector<PortalMember> MemberListRead::takeMembers() {
  std::vector<std::uint32_t>().swap(numberSlots_);  // places in the members given away
  return std::exchange(members_, {});
}

// Linear probing from the hash, giving the number's slot or the free one where it belongs. The
// mask needs a non-empty table with a power-of-two size, and the search ends only because free
// slots remain.
std::uint32_t& MemberListRead::numberSlot(std::u16string_view number) {
  const std::size_t mask = numberSlots_.size() - 1;
  for (std::size_t at = std::hash<std::u16string_view>{}(number) & mask;; at = (at + 1) & mask) {
    std::uint32_t& slot = numberSlots_[at];
    if (slot == 0 || members_[slot - 1].number == number) return slot;
  }
}

void MemberListRead::reserveNumbers(std::size_t members) {
  // A read holds at most kMemberLimit members, and a reply's rows beyond.
  static_assert(kMemberLimit + kRowsPerRequest < (std::uint32_t{1} << 30));
  // Keeps the table at most half full: 33 members need 66 slots, so 64 grows to 128.
  if (members * 2 <= numberSlots_.size()) return;
  std::size_t size = kFewestNumberSlots;
  while (size < members * 2) size *= 2;
  // A slot depends on the table's size, so every member is placed anew.
  numberSlots_.assign(size, 0);
  for (std::size_t i = 0; i < members_.size(); ++i) {
    numberSlot(members_[i].number) = static_cast<std::uint32_t>(i + 1);
  }
}

}  // namespace kestrova
