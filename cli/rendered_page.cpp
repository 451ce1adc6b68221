/*
 * Turns a rendered page into one flat run of UTF-16 units and back. The encoder appends
 * length-prefixed fields in a fixed order; the decoder takes them off in the same order through a
 * cursor over the caller's units, so a field added on one side must be added at the same place on
 * the other. Decoding is all or nothing: a missing field, an unknown shape, a bad number or units
 * left over give no page.
 */
#include "cli/rendered_page.h"

#include <charconv>
#include <cstdint>

namespace kestrova::cli {
namespace {

const std::u16string_view kMemberTable = u"member-table";
const std::u16string_view kPagedMemberTable = u"paged-member-table";

void put(std::u16string& out, std::u16string_view field) {
  // Split in two because one unit holds 16 bits: 70000 (0x11170) goes out as 1, then 0x1170.
  const auto length = static_cast<std::uint32_t>(field.size());
  out.push_back(static_cast<char16_t>(length >> 16));
  out.push_back(static_cast<char16_t>(length & 0xFFFF));
  out.append(field);
}

void putNumber(std::u16string& out, std::size_t number) {
  const std::string digits = std::to_string(number);
  put(out, std::u16string(digits.begin(), digits.end()));
}

// Reads the fields in order; once one is missing, every later one is too.
class Fields {
 public:
  explicit Fields(std::u16string_view units) : units_(units) {}

  std::optional<std::u16string_view> next() {
    if (units_.size() < 2) return std::nullopt;
    const std::size_t length = (std::size_t{units_[0]} << 16) | units_[1];
    // Compared by subtraction, so that a huge length cannot overflow a sum. Nothing is removed on
    // failure, so the next call fails as well.
    if (units_.size() - 2 < length) return std::nullopt;
    const std::u16string_view field = units_.substr(2, length);
    units_.remove_prefix(2 + length);
    return field;
  }

  // A decimal field; empty counts as none.
  std::optional<std::optional<std::size_t>> nextNumber() {
    const std::optional<std::u16string_view> field = next();
    if (!field) return std::nullopt;
    // The outer optional tells a broken field from a sound one, the inner one whether it holds a
    // number.
    if (field->empty()) return std::optional<std::size_t>{};
    std::string digits;
    for (const char16_t unit : *field) {
      if (unit < u'0' || unit > u'9') return std::nullopt;
      digits.push_back(static_cast<char>(unit));
    }
    std::size_t number = 0;
    // Only digits get here, so the one error left is a number too large for size_t.
    if (std::from_chars(digits.data(), digits.data() + digits.size(), number).ec != std::errc{}) return std::nullopt;
    return number;
  }

  bool atEnd() const { return units_.empty(); }

 private:
  std::u16string_view units_;
};

}  // namespace

std::u16string encodeRenderedPage(const RenderedPage& page) {
  std::u16string out;
  put(out, page.text);
  if (!page.memberPage) {
    put(out, {});
    return out;
  }
  const PortalMemberPage& memberPage = *page.memberPage;
  put(out, memberPage.shape == PortalMemberPage::Shape::MemberTable ? kMemberTable : kPagedMemberTable);
  put(out, memberPage.group);
  if (memberPage.announcedCount) {
    putNumber(out, *memberPage.announcedCount);
  } else {
    put(out, {});
  }
  putNumber(out, memberPage.members.size());
  for (const PortalMember& member : memberPage.members) {
    put(out, member.nickname);
    put(out, member.number);
  }
  return out;
}

std::optional<RenderedPage> decodeRenderedPage(std::u16string_view units) {
  Fields fields(units);
  const std::optional<std::u16string_view> text = fields.next();
  const std::optional<std::u16string_view> shape = fields.next();
  if (!text || !shape) return std::nullopt;
  RenderedPage page{std::u16string(*text), std::nullopt};
  if (shape->empty()) {
    if (!fields.atEnd()) return std::nullopt;
    return page;
  }
  PortalMemberPage memberPage;
  if (*shape == kMemberTable) {
    memberPage.shape = PortalMemberPage::Shape::MemberTable;
  } else if (*shape == kPagedMemberTable) {
    memberPage.shape = PortalMemberPage::Shape::PagedMemberTable;
  } else {
    return std::nullopt;
  }
  const std::optional<std::u16string_view> group = fields.next();
  const auto announced = fields.nextNumber();
  const auto rows = fields.nextNumber();
  // The announced count may be empty, the row count may not: the loop needs it.
  if (!group || !announced || !rows || !*rows) return std::nullopt;
  memberPage.group = *group;
  memberPage.announcedCount = *announced;
  // No space is reserved from the count, so a count larger than the data ends at the first missing
  // field.
  for (std::size_t i = 0; i < **rows; ++i) {
    const std::optional<std::u16string_view> nickname = fields.next();
    const std::optional<std::u16string_view> number = fields.next();
    if (!nickname || !number) return std::nullopt;
    memberPage.members.push_back({std::u16string(*nickname), std::u16string(*number)});
  }
  if (!fields.atEnd()) return std::nullopt;
  page.memberPage = std::move(memberPage);
  return page;
}

}  // namespace kestrova::cli
