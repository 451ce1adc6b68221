// One line of a page text brought to local text as the scraping reads it: a
// no-break space becomes a space (what the page shows; the code page has
// none), every character the code page cannot hold becomes '?', and only the
// first `limit` bytes of the local text are made.
//
// Each takes a line without its line end and writes into `out`, which has
// room for limit + kLineSlack bytes; the line it gives views `out`, or the
// input itself where that is already the local text (a short ASCII line).
#pragma once

#include <cstddef>
#include <string_view>

#include "extract/line_buffer.h"

namespace kestrova {

// A line of the browser's text (UTF-16).
std::string_view utf16LineToLocal(std::u16string_view line, char* out, std::size_t limit);
// A line of a UTF-8 page file; an ill-formed sequence becomes '?'.
std::string_view utf8LineToLocal(std::string_view line, char* out, std::size_t limit);
// A line of a code page 936 page file, taken through UTF-16 and back.
std::string_view codePage936LineToLocal(std::string_view line, char* out, std::size_t limit);

// A run of whole lines of a page, line ends and all, converted in one pass
// (as the line functions above, with no limit): written at `out`, which has
// room for twice the run's bytes (or UTF-16 units) and kLineSlack more;
// gives the end. The UTF-8 one takes well-formed UTF-8 only (a page that
// passed utf8::isValid), so it decodes without checks.
char* utf16RunToLocal(std::u16string_view text, char* out);
char* utf8RunToLocal(std::string_view text, char* out);
char* codePage936RunToLocal(std::string_view text, char* out);

}  // namespace kestrova
