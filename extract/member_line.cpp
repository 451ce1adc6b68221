#include "extract/member_line.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "extract/byte_masks.h"
#include "extract/local_text.h"
#include "extract/pair_bytes.h"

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
// A separator is a '|' character or a space that stands for one: a space
// with a digit 1-9 right after it or a digit 0-9 right before it.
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
    std::uint64_t controls;  // control characters of the line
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
    return {bytes, bars | (spaces & (afterDigit | beforeFirstDigit)), inLine & ~spaces & ~bars,
            block.controls & inLine};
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
// the line has no separator (then all it copied is the account field).
// It also tells whether the account field holds a control character, from
// the marks of the same pass, so that a field without one is not read again.
struct Copied {
  char* end;
  char* bar;
  bool controlInAccount;
};

Copied copyNicknameAndAccount(std::string_view line, char* to) {
  char* bar = nullptr;
  std::uint64_t fieldControls = 0;  // marks control characters of the field being copied
  for (LineBlocks blocks(line); !blocks.done();) {
    LineBlocks::Block block = blocks.next();
    for (;;) {
      const std::uint64_t lowest = block.separators & (0 - block.separators);
      const std::uint64_t before = lowest == 0 ? ~std::uint64_t{0} : lowest - 1;
      const std::uint64_t copied = block.kept & before;
      to = copyMarked(block.bytes, copied, to);
      fieldControls |= block.controls & copied;
      if (lowest == 0) break;
      if (bar != nullptr) return {to, bar, fieldControls != 0};
      bar = to++;
      fieldControls = 0;
      block.kept &= ~before;
      block.separators ^= lowest;
    }
  }
  return {to, bar, fieldControls != 0};
}

}  // namespace

// One pass over the line's 64-byte blocks finds the separators and copies
// the kept bytes: the nickname, then a '|' in place of the first separator,
// then the number up to the next separator, where the pass stops (nothing
// after the number is used). Whether a space separates depends only on the
// bytes of the line as it stands, never on what another space became, so
// one pass can tell every space. Dropping spaces,
// which are characters of one byte, keeps every pair whole, so the fields
// read in characters as the line did.
std::optional<MemberRecord> memberRecordInPlace(std::string_view line, char* out) {
  line = trim(line);
  if (!hasAtLeastCharacters(line, 6)) return std::nullopt;

  // The nickname goes after a free byte, so that a line without any
  // separator (an empty nickname, the whole line the number) can take its
  // '|' in front.
  const Copied copied = copyNicknameAndAccount(line, out + 1);
  const bool separated = copied.bar != nullptr;
  const char* const number = separated ? copied.bar + 1 : out + 1;
  const std::string_view field(number, static_cast<std::size_t>(copied.end - number));
  const std::string_view cut = field.substr(0, leadingCharacters(field, kAccountPartLimit));
  // A field without a control character needs only its first digit looked
  // at; one with any is checked whole, as the cut may have left them out.
  const bool member = copied.controlInAccount ? isMemberNumber(cut) : !cut.empty() && isFirstDigit(cut.front());
  if (!member) return std::nullopt;
  const std::size_t nicknameSize = separated ? static_cast<std::size_t>(copied.bar - (out + 1)) : 0;
  return MemberRecord{{out + 1, nicknameSize}, cut};
}

}  // namespace kestrova
