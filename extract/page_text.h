// The page text as the scraping reads it: the body's rendered text from the
// browser (or a saved page), brought to local text with CR LF line ends.
#pragma once

#include <string>
#include <string_view>

namespace kestrova {

// LF and CR LF become CR LF (a lone CR stays inside its line), U+00A0 becomes
// a space (what the page shows), then code page 936 with '?' for the rest.
std::string pageTextToLocal(std::u16string_view pageText);

// A saved page file as the scraping reads it: its text is UTF-8 (a
// byte-order mark is skipped), or, when the bytes are no valid UTF-8, code
// page 936; either way brought to local text as pageTextToLocal does.
std::string pageFileToLocal(std::string_view bytes);

}  // namespace kestrova
