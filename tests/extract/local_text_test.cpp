#include "extract/local_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "extract/utf8_check.h"
#include "tests/support/icu_reference.h"
#include "tests/support/test_text.h"

namespace kestrova {
namespace {

using testing::charCount;
using testing::L;
using testing::utf16ToLocal;

// The text as the page shows it: the browser's text is read with every
// no-break space as a space.
std::u16string shown(std::u16string text) {
  std::replace(text.begin(), text.end(), u'\u00A0', u' ');
  return text;
}

TEST(LocalText, ConvertsToCodePage936) {
  EXPECT_EQ(L("张三"), "\xD5\xC5\xC8\xFD");
  EXPECT_EQ(utf16ToLocal(u"张三 ab"), "\xD5\xC5\xC8\xFD ab");
  EXPECT_EQ(L("億"), "\x83\x7C");  // a second byte with the value of '|'
  EXPECT_EQ(L("€"), "\x80");
}

TEST(LocalText, UnmappableCharacterBecomesOneQuestionMark) {
  EXPECT_EQ(L("a😀b"), "a?b");                                   // surrogate pair: one '?'
  EXPECT_EQ(utf16ToLocal(u"a\xD800" u"b"), "a?b");  // lone high surrogate
  EXPECT_EQ(utf16ToLocal(u"a\xDC00"), "a?");        // lone low surrogate
  EXPECT_EQ(utf16ToLocal(u"a\xD800"), "a?");        // high surrogate at the end
  EXPECT_EQ(L("x\u20A9y"), "x?y");                                  // won sign: not in GBK
  EXPECT_EQ(L("\xFF\xFE"), "??");                                   // ill-formed UTF-8
  // Default-ignorable characters are no exception: soft hyphen, zero-width
  // joiner, zero-width no-break space.
  EXPECT_EQ(L("a\u00ADb\u200Dc\uFEFFd"), "a?b?c?d");
  EXPECT_EQ(utf16ToLocal(u"a\u00ADb\u200Dc\uFEFFd"), "a?b?c?d");
}

TEST(LocalText, RoundTripsThroughUtf16) {
  const std::string local = L("张三 億|Tom 12345\t€");
  EXPECT_EQ(utf16ToLocal(localToUtf16(local)), local);
  EXPECT_EQ(localToUtf16(local), u"张三 億|Tom 12345\t€");
  EXPECT_EQ(std::string(1, '\0') + "a", utf16ToLocal(localToUtf16(std::string(1, '\0') + "a")));
}

TEST(LocalText, WalksCharactersNotBytes) {
  const std::string text = L("億|a張");
  EXPECT_EQ(charCount(text), 4u);
  EXPECT_EQ(findChar(text, '|'), 2u);  // not 1, the second byte of 億
  EXPECT_EQ(findChar(L("億億"), '|'), std::string::npos);
  EXPECT_EQ(charCount("\x81"), 1u);  // a lead byte at the end stands alone
}

// findChar jumps to each byte of the value and looks back over the lead
// bytes before it; it must agree with a walk by characters from the start,
// whatever runs of lead bytes come before and between the bars.
TEST(LocalText, FindCharAgreesWithTheWalkByCharacters) {
  const std::vector<std::string> pieces = {"|", "a", " ", "\x81", "\xFE", "\x80", "\xFF", L("億"), L("张")};
  const auto walk = [](std::string_view text) {
    for (std::size_t pos = 0; pos < text.size(); pos += charLength(text, pos)) {
      if (text[pos] == '|') return pos;
    }
    return std::string_view::npos;
  };
  std::mt19937 random(124);
  for (int round = 0; round < 50000; ++round) {
    std::string text;
    for (int i = static_cast<int>(random() % 16); i > 0; --i) text += pieces[random() % pieces.size()];
    ASSERT_EQ(findChar(text, '|'), walk(text)) << text;
  }
}

TEST(LocalText, TrimRemovesControlsAndSpacesAtBothEnds) {
  EXPECT_EQ(trim(" \t\r\n\x01 a b \x1F "), "a b");
  EXPECT_EQ(trim(std::string("\0 \x20", 3)), "");
  EXPECT_EQ(trim("\x81\x40"), "\x81\x40");
}

// The conversions use tables generated from ICU; every code point, from
// UTF-16 (as the page shows it) and from UTF-8, must convert as ICU converts it.
TEST(ToLocal, ConvertsEveryCodePointAsIcuDoes) {
  for (char32_t first = 0; first <= 0x10FFFF; first += 0x100) {
    std::u16string utf16;
    for (char32_t cp = first; cp < first + 0x100; ++cp) {
      if (cp >= 0xD800 && cp <= 0xDFFF) continue;
      if (cp > 0xFFFF) {
        utf16.push_back(static_cast<char16_t>(0xD7C0 + (cp >> 10)));
        utf16.push_back(static_cast<char16_t>(0xDC00 | (cp & 0x3FF)));
      } else {
        utf16.push_back(static_cast<char16_t>(cp));
      }
    }
    ASSERT_EQ(utf16ToLocal(utf16), testing::icuToLocal(shown(utf16)))
        << "from U+" << std::hex << static_cast<unsigned>(first);
    ASSERT_EQ(toLocal(testing::utf16ToUtf8(utf16)), testing::icuToLocal(utf16))
        << "from U+" << std::hex << static_cast<unsigned>(first);
  }
}

TEST(ToLocal, ConvertsAnyUtf16AsIcuDoes) {
  // Units of every kind, surrogates in and out of pairs among them.
  static constexpr char16_t kUnits[] = {u'a', u' ', u'\n', 0x00A0, 0x00AD, u'张', u'億', 0x20A9, 0xFEFF,
                                        0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xD83D, 0xDE00, 0xFFFD, 0xFFFF};
  std::mt19937 random(1601);
  for (int round = 0; round < 30000; ++round) {
    std::u16string utf16(random() % 12, u'\0');
    for (char16_t& unit : utf16) unit = kUnits[random() % std::size(kUnits)];
    ASSERT_EQ(utf16ToLocal(utf16), testing::icuToLocal(shown(utf16))) << "round " << round;
  }
}

TEST(ToLocal, ConvertsAnyUtf8AsIcuDoes) {
  std::mt19937 random(936);
  for (int round = 0; round < 30000; ++round) {
    // Now and then a text longer than one block of the conversion.
    const std::size_t pieces = round % 1000 == 0 ? 40000 : random() % 24;
    const std::string bytes = testing::randomUtf8ish(random, pieces);
    ASSERT_EQ(toLocal(bytes), testing::icuToLocal(testing::utf8ToUtf16(bytes))) << "bytes: " << bytes;
    ASSERT_EQ(utf8::isValidScalar(bytes), testing::strictUtf8ToUtf16(bytes).has_value()) << "bytes: " << bytes;
  }
}

// Every byte and every pair of bytes, alone and before another byte, decodes
// to UTF-16 and to UTF-8 as ICU decodes it, ill-formed ones included.
TEST(FromLocal, DecodesEveryByteAndPairAsIcuDoes) {
  for (unsigned first = 0; first < 256; ++first) {
    const std::string one(1, static_cast<char>(first));
    ASSERT_EQ(localToUtf16(one), testing::icuLocalToUtf16(one)) << "byte " << first;
    ASSERT_EQ(localToUtf8(one), testing::icuLocalToUtf8(one)) << "byte " << first;
    for (unsigned second = 0; second < 256; ++second) {
      for (const char after : {'a', '\x81'}) {
        const std::string bytes = {static_cast<char>(first), static_cast<char>(second), after};
        ASSERT_EQ(localToUtf16(bytes), testing::icuLocalToUtf16(bytes)) << "bytes " << first << " " << second;
        ASSERT_EQ(localToUtf8(bytes), testing::icuLocalToUtf8(bytes)) << "bytes " << first << " " << second;
      }
    }
  }
}

TEST(FromLocal, DecodesAnyBytesAsIcuDoes) {
  std::mt19937 random(1936);
  for (int round = 0; round < 30000; ++round) {
    std::string bytes(random() % 16, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() % 4 == 0 ? 0x81 + random() % 126 : random() % 256);
    ASSERT_EQ(localToUtf16(bytes), testing::icuLocalToUtf16(bytes)) << "bytes: " << bytes;
    ASSERT_EQ(localToUtf8(bytes), testing::icuLocalToUtf8(bytes)) << "bytes: " << bytes;
  }
}

}  // namespace
}  // namespace kestrova
