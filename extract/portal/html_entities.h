// Character references in text that arrives HTML-escaped, as the portal's
// member API sends nicknames ("Tom &amp; Jerry", "no&nbsp;login").
#pragma once

#include <string>
#include <string_view>

namespace kestrova {

// `text` with each character reference replaced by its character, in one
// pass ("&amp;lt;" gives "&lt;"): the named ones &amp; &lt; &gt; &quot;
// &apos; &nbsp; (U+00A0), and numeric ones (&#39; &#x1F600;). A reference
// must end with ';'. A numeric one that names no character (zero, a
// surrogate, beyond U+10FFFF) gives U+FFFD; anything else that is no
// reference, an unknown name or one of more than 16 characters included,
// stays as it stands.
std::u16string decodeHtmlEntities(std::u16string_view text);

}  // namespace kestrova
