#include "cli/page_encoding.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "extract/utf8.h"
#include "extract/utf8_check.h"

namespace kestrova::cli {
namespace {

// Text in UTF-16 holds a zero byte in every ASCII character: member lines
// (digits, spaces, line ends) hold many; text in UTF-8 or code page 936 none.
// The first this many bytes decide.
constexpr std::size_t kUtf16Sample = 64 * 1024;

std::optional<PageEncoding> utf16WithoutMark(std::string_view bytes) {
  const std::size_t sample = std::min(bytes.size(), kUtf16Sample) & ~std::size_t{1};
  std::size_t evenZeros = 0;
  std::size_t oddZeros = 0;
  for (std::size_t i = 0; i < sample; i += 2) {
    evenZeros += bytes[i] == '\0';
    oddZeros += bytes[i + 1] == '\0';
  }
  // One unit in eight with a zero half, and the other half (a character
  // such as U+4E00 has one) sixteen times rarer.
  const std::size_t units = sample / 2;
  if (units == 0) return std::nullopt;
  if (oddZeros * 8 >= units && evenZeros * 16 <= oddZeros) return PageEncoding::Utf16LittleEndian;
  if (evenZeros * 8 >= units && oddZeros * 16 <= evenZeros) return PageEncoding::Utf16BigEndian;
  return std::nullopt;
}

// The length of `bytes` without a last UTF-8 character that is cut short
// (a lead byte and fewer trail bytes than it needs, all of them valid), or
// npos when the bytes do not end so.
std::size_t withoutCutLastCharacter(std::string_view bytes) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  for (std::size_t back = 1; back <= std::min<std::size_t>(3, bytes.size()); ++back) {
    const std::size_t start = bytes.size() - back;
    if ((data[start] & 0xC0) == 0x80) continue;  // a trail byte: further back
    if (data[start] < 0xC2) return std::string_view::npos;
    const utf8::Sequence sequence = utf8::decodeMultiByte(data + start, back);
    return sequence.cp == utf8::kIllFormed && sequence.length == back ? start : std::string_view::npos;
  }
  return std::string_view::npos;
}

}  // namespace

PageEncodingChoice choosePageEncoding(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE")) return {PageEncoding::Utf16LittleEndian, bytes.substr(2)};
  if (bytes.starts_with("\xFE\xFF")) return {PageEncoding::Utf16BigEndian, bytes.substr(2)};
  if (const auto utf16 = utf16WithoutMark(bytes)) return {*utf16, bytes};
  if (utf8::isValid(bytes)) return {PageEncoding::Utf8, bytes};
  const std::size_t cut = withoutCutLastCharacter(bytes);
  if (cut != std::string_view::npos && utf8::isValid(bytes.substr(0, cut))) {
    return {PageEncoding::Utf8CutAtEnd, bytes.substr(0, cut)};
  }
  return {PageEncoding::CodePage936, bytes};
}

std::u16string utf16Text(std::string_view bytes, PageEncoding byteOrder) {
  const bool bigEndian = byteOrder == PageEncoding::Utf16BigEndian;
  std::u16string text(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto first = static_cast<std::uint8_t>(bytes[2 * i]);
    const auto second = static_cast<std::uint8_t>(bytes[2 * i + 1]);
    text[i] = static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
  }
  return text;
}

bool holdsUtf8OpeningMarkers(std::string_view bytes) {
  return bytes.find("成员秀") != std::string_view::npos && bytes.find("通讯录") != std::string_view::npos;
}

ScrapedTextPage scrapeSavedTextPage(std::string_view bytes, const MemberSink& sink) {
  const PageEncodingChoice choice = choosePageEncoding(bytes);
  switch (choice.encoding) {
    case PageEncoding::Utf16LittleEndian:
    case PageEncoding::Utf16BigEndian:
      return {scrapePageText(utf16Text(choice.text, choice.encoding), sink), {}};
    case PageEncoding::Utf8:
      return {scrapePageFile(choice.text, sink), {}};
    case PageEncoding::Utf8CutAtEnd:
      return {scrapePageFile(choice.text, sink),
              "the page ends inside a UTF-8 character; it was read as UTF-8 without that character"};
    case PageEncoding::CodePage936: break;
  }
  const MemberSection section = scrapePageFile(choice.text, sink);
  if (section == MemberSection::Found || !holdsUtf8OpeningMarkers(bytes)) return {section, {}};
  return {section,
          "the page holds the member section's markers in UTF-8 but is not valid UTF-8 throughout, so it "
          "was read as code page 936"};
}

}  // namespace kestrova::cli
