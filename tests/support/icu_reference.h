// What ICU makes of a text: the reference the program's own conversions are
// compared with, and the plain decodings that tests build their inputs with.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrova::testing {

// UTF-16 to code page 936 by ICU's "windows-936-2000", every character the
// code page cannot hold (default-ignorable ones included) as one '?'.
std::string icuToLocal(std::u16string_view utf16);
// Code page 936 to UTF-16 by ICU.
std::u16string icuLocalToUtf16(std::string_view local);
std::string icuLocalToUtf8(std::string_view local);

// UTF-8 to UTF-16, every ill-formed sequence as U+FFFD.
std::u16string utf8ToUtf16(std::string_view utf8);
// UTF-8 to UTF-16; nothing when the bytes are no well-formed UTF-8.
std::optional<std::u16string> strictUtf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

// The text of a saved page file, decoded in two plain steps: UTF-8 (a
// byte-order mark skipped), or, when the bytes are no valid UTF-8, code page
// 936.
std::u16string decodePageFile(std::string_view bytes);

// The capture's conversion of a whole page text: LF and CR LF become CR LF
// (a lone CR stays), U+00A0 becomes a space, then code page 936 by ICU.
std::string pageTextToLocal(std::u16string_view pageText);
// A saved page file decoded (decodePageFile) and converted so.
std::string pageFileToLocal(std::string_view bytes);

}  // namespace kestrova::testing
