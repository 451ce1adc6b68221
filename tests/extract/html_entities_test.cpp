/*
 * Checks decodeHtmlEntities against a table of escaped and decoded texts, one named test a row.
 * Names and decimal or hex numbers must decode; unknown names and references without a semicolon
 * must come back as they were.
 */
#include "extract/portal/html_entities.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrova {
namespace {

struct EntityCase {
  const char* name;
  std::u16string escaped;
  std::u16string decoded;
};

// GoogleTest finds this by argument-dependent lookup; without it a failure would show the struct's
// raw bytes.
void PrintTo(const EntityCase& c, std::ostream* os) { *os << c.name; }

class DecodeHtmlEntities : public ::testing::TestWithParam<EntityCase> {};

TEST_P(DecodeHtmlEntities, GivesTheCharacters) {
  EXPECT_EQ(decodeHtmlEntities(GetParam().escaped), GetParam().decoded);
}

// Decoded text is not read again, so &amp;lt; gives &lt; and stops there. A number that is no
// character gives one U+FFFD: zero, the surrogate D800, 110000 just past the last code point, and
// 99999999999, which does not fit 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Texts, DecodeHtmlEntities,
    ::testing::Values(
        EntityCase{"PlainTextStays", u"张三 Tom", u"张三 Tom"},
        EntityCase{"TheApisEscapes", u"&amp;&lt;b&gt;&quot;&#39;&apos;", u"&<b>\"''"},
        EntityCase{"NoBreakSpace", u"no&nbsp;login", u"no\u00A0login"},
        EntityCase{"OnePassOnly", u"&amp;lt;", u"&lt;"},
        EntityCase{"DecimalAndHex", u"&#20320;&#x597D;&#X597d;", u"你好好"},
        EntityCase{"BeyondTheBasicPlane", u"&#x1F600;&#128512;", u"\U0001F600\U0001F600"},
        EntityCase{"LeadingZeros", u"&#0000065;", u"A"},
        EntityCase{"NoCharacterGivesReplacement", u"&#0;&#xD800;&#x110000;&#99999999999;",
                   u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        EntityCase{"UnknownNameStays", u"&copy;&foo;", u"&copy;&foo;"},
        EntityCase{"WithoutSemicolonStays", u"a &amp b &#39 c &", u"a &amp b &#39 c &"},
        EntityCase{"NotNumericStays", u"&#;&#x;&#12a;", u"&#;&#x;&#12a;"},
        EntityCase{"AmpersandBeforeAReference", u"&&amp;", u"&&"},
        EntityCase{"LongBodyStays", u"&#x00000000000000041;x;", u"&#x00000000000000041;x;"},
        EntityCase{"CommaPipeAndEmojiPassThrough", u"a,b|c\U0001F600&#124;", u"a,b|c\U0001F600|"}));

}  // namespace
}  // namespace kestrova
