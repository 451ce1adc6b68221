#include "extract/member_line.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "extract/byte_masks.h"
#include "extract/local_text.h"
#include "extract/pair_bytes.h"
#include "extract/short_copy.h"

namespace kestrova {
namespace {

bool isFirstDigit(char byte) { return byte >= '1' && byte <= '9'; }

bool hasAtLeastCharacters(std::string_view text, std::size_t wanted) {
  if (text.size() >= 2 * wanted) return true;  // no character is longer than two bytes
  std::size_t characters = 0;
  for (std::size_t pos = 0; pos < text.size() && characters < wanted; pos += charLength(text, pos)) {
    ++characters;
  }
  return characters >= wanted;
}

// Byte length of the first `characters` characters of `text`, or all of it.
std::size_t leadingCharacters(std::string_view text, std::size_t characters) {
  if (text.size() <= characters) return text.size();  // fewer characters than bytes
  std::size_t cut = 0;
  for (std::size_t taken = 0; cut < text.size() && taken < characters; ++taken) cut += charLength(text, cut);
  return cut;
}

// Copies the marked bytes of a 64-byte block to `to`, a run of them at a
// time in 16-byte moves; may write up to 16 bytes past the end it gives and
// read up to 16 past the block.
char* copyMarked(const char* block, std::uint64_t marked, char* to) {
  while (marked != 0) {
    const int start = std::countr_zero(marked);
    const int length = std::countr_one(marked >> start);
    for (int k = 0; k < length; k += 16) std::memcpy(to + k, block + start + k, 16);
    to += length;
    marked &= marked + (marked & (0 - marked));  // clears the lowest run
  }
  return to;
}

// The separators and kept bytes of each 64-byte block of a line, in order.
// A separator is a '|' character or a space that the replacements turn into
// '|': one with a digit 1-9 right after it or a digit 0-9 right before it.
// Every other space is dropped; every other byte is kept. Only bytes that
// begin a character count as spaces, bars and digits, so that the second
// byte of a pair is never taken for a character of its own.
class LineBlocks {
 public:
  explicit LineBlocks(std::string_view line) : line_(line) {}

  struct Block {
    const char* bytes;
    std::uint64_t separators;
    std::uint64_t kept;
  };

  bool done() const { return at_ >= line_.size(); }

  Block next() {
    const char* const bytes = line_.data() + at_;
    const std::size_t left = line_.size() - at_;
    const std::uint64_t inLine = left >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << left) - 1;
    const masks::Block block = masks::classify(bytes, left);
    const pairs::Seconds seconds = pairs::secondBytes(block.leads & inLine, pairInFlight_);
    pairInFlight_ = seconds.carry;
    const std::uint64_t starts = inLine & ~seconds.marks;
    const std::uint64_t spaces = block.spaces & starts;
    const std::uint64_t bars = block.bars & starts;
    const std::uint64_t digits = block.digits & starts;
    // A space begins a character, so the byte after it does too.
    const std::uint64_t beforeFirstDigit =
        ((block.firstDigits & inLine) >> 1) | (left > 64 && isFirstDigit(bytes[64]) ? std::uint64_t{1} << 63 : 0);
    const std::uint64_t afterDigit = (digits << 1) | (digitBefore_ ? 1 : 0);
    digitBefore_ = (digits >> 63) != 0;
    at_ += 64;
    return {bytes, bars | (spaces & (afterDigit | beforeFirstDigit)), inLine & ~spaces & ~bars};
  }

 private:
  std::string_view line_;
  std::size_t at_ = 0;
  bool pairInFlight_ = false;
  bool digitBefore_ = false;
};

// Copies the nickname (the kept bytes before the first separator) to `to`,
// and after a '|' in place of that separator the account field (those up to
// the next separator); gives the end and where the '|' went, or no '|' when
// the line has no separator.
struct Copied {
  char* end;
  char* bar;
};

Copied copyNicknameAndAccount(std::string_view line, char* to) {
  char* bar = nullptr;
  for (LineBlocks blocks(line); !blocks.done();) {
    LineBlocks::Block block = blocks.next();
    for (;;) {
      const std::uint64_t lowest = block.separators & (0 - block.separators);
      const std::uint64_t before = lowest == 0 ? ~std::uint64_t{0} : lowest - 1;
      to = copyMarked(block.bytes, block.kept & before, to);
      if (lowest == 0) break;
      if (bar != nullptr) return {to, bar};
      bar = to++;
      block.kept &= ~before;
      block.separators ^= lowest;
    }
  }
  return {to, bar};
}

}  // namespace

// A member line reads as the twenty replace-alls leave it: " 1".." 9" become
// "|1".."|9", then "0 ".."9 " become "0|".."9|", then every other space goes.
// The row's nickname is the text before the first '|', its account field the
// text after it, up to the next '|' and at most 255 characters.
//
// One pass does the same: steps 1-9 only turn spaces into '|', each a space
// directly before a digit 1-9, and none of them makes or removes a space that
// another looks at. Steps 10-19 then turn each remaining space directly after
// a digit into '|'; the character before that space is the one of the
// original line, since steps 1-9 change spaces only and a '|' is no digit.
// Step 20 drops the rest. So a space becomes '|' exactly when the original
// line has a digit 1-9 right after it or a digit 0-9 right before it.
// The pass stops at the end of the account field; what follows is never used.
// Dropping spaces, which are characters of one byte, keeps every pair whole,
// so the row reads in characters as the line did.
std::optional<MemberRow> memberRowInPlace(std::string_view line, std::string_view mailDomain, char* out) {
  line = trim(line);
  if (!hasAtLeastCharacters(line, 6)) return std::nullopt;

  // The nickname goes after a free byte, so that a line without any '|'
  // (an empty nickname, the whole text the account field) can take its '|'
  // in front.
  const Copied copied = copyNicknameAndAccount(line, out + 1);
  char* const row = copied.bar != nullptr ? out + 1 : out;
  char* const bar = copied.bar != nullptr ? copied.bar : out;
  *bar = '|';
  char* to = copied.end;
  const std::string_view account(bar + 1, static_cast<std::size_t>(to - bar - 1));
  // The e-mail address starts with the account field, or with '@' when it is empty.
  if (account.empty() || !isFirstDigit(account.front())) return std::nullopt;
  to = bar + 1 + leadingCharacters(account, kAccountPartLimit);
  *to++ = '@';
  copyShort(to, mailDomain.data(), mailDomain.size());
  to += mailDomain.size();
  return MemberRow{{row, static_cast<std::size_t>(to - row)}, static_cast<std::size_t>(bar - row)};
}

bool memberLineToRow(std::string_view line, std::string_view mailDomain, std::string& row) {
  std::string padded(line.size() + kLineOverread, '\0');
  std::memcpy(padded.data(), line.data(), line.size());
  std::string room(rowRoom(line.size(), mailDomain.size()), '\0');
  const std::optional<MemberRow> made = memberRowInPlace({padded.data(), line.size()}, mailDomain, room.data());
  if (!made) return false;
  row.assign(made->text);
  return true;
}

}  // namespace kestrova
