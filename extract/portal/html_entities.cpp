#include "extract/portal/html_entities.h"

#include <algorithm>
#include <cstdint>

namespace kestrova {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr char32_t kLastCodePoint = 0x10FFFF;

struct NamedEntity {
  std::u16string_view name;
  char16_t character;
};

constexpr NamedEntity kNamedEntities[] = {
    {u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''}, {u"nbsp", u'\u00A0'},
};

int digitValue(char16_t unit, int base) {
  int value = -1;
  if (unit >= u'0' && unit <= u'9') value = unit - u'0';
  if (base == 16 && unit >= u'a' && unit <= u'f') value = unit - u'a' + 10;
  if (base == 16 && unit >= u'A' && unit <= u'F') value = unit - u'A' + 10;
  return value;
}

void appendCodePoint(std::u16string& out, char32_t codePoint) {
  if (codePoint < 0x10000) {
    out += static_cast<char16_t>(codePoint);
    return;
  }
  codePoint -= 0x10000;
  out += static_cast<char16_t>(0xD800 + (codePoint >> 10));
  out += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
}

// The character of the numeric reference `body` ("#39", "#x1F600"), or
// false when it is no numeric reference.
bool numericReference(std::u16string_view body, char32_t& character) {
  if (body.size() < 2 || body[0] != u'#') return false;
  const bool hex = body[1] == u'x' || body[1] == u'X';
  const int base = hex ? 16 : 10;
  const std::u16string_view digits = body.substr(hex ? 2 : 1);
  if (digits.empty()) return false;
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const int digit = digitValue(digits[i], base);
    if (digit < 0) return false;
    // Held just beyond the last code point once past it, however many digits follow.
    value = std::min<std::uint64_t>(value * static_cast<unsigned>(base) + static_cast<unsigned>(digit),
                                    kLastCodePoint + 1);
  }
  const bool named = value != 0 && value <= kLastCodePoint && (value < 0xD800 || value > 0xDFFF);
  character = named ? static_cast<char32_t>(value) : kReplacementCharacter;
  return true;
}

// The longest reference body looked for: "#x10FFFF" and every name fit, and
// so do a few leading zeros. A longer one stays as it stands.
constexpr std::size_t kLongestBody = 16;

// Where the body of a reference that starts at `at` ends (its ';'), or npos.
std::size_t referenceEnd(std::u16string_view text, std::size_t at) {
  if (text[at] != u'&') return std::u16string_view::npos;
  const std::size_t end = text.substr(at + 1, kLongestBody + 1).find(u';');
  return end == std::u16string_view::npos ? end : at + 1 + end;
}

}  // namespace

std::u16string decodeHtmlEntities(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = referenceEnd(text, at);
    if (end == std::u16string_view::npos) {
      out += text[at++];
      continue;
    }
    const std::u16string_view body = text.substr(at + 1, end - at - 1);
    char32_t character = 0;
    bool decoded = numericReference(body, character);
    for (const NamedEntity& entity : kNamedEntities) {
      if (!decoded && body == entity.name) {
        character = entity.character;
        decoded = true;
      }
    }
    if (!decoded) {
      out += text[at++];
      continue;
    }
    appendCodePoint(out, character);
    at = end + 1;
  }
  return out;
}

}  // namespace kestrova
