// Member list scraping: cuts the member section out of a page text by its
// marker lines and turns each member line into a row "nickname|e-mail".
//
// The page text is read as local text (code page 936) whose lines end at CR
// LF, each line read as at most its first 4096 bytes. The section is the run
// of lines after the first line that holds both "成员秀" and "通讯录", up to
// the first line that holds "到第", "页 " and "腾讯" (the markers tested on
// the code page 936 bytes of the line as it stands); it is empty when that
// closing line comes first or is the opening line itself, and runs to the end
// of the text when no closing line follows.
//
// One pass over the page, line by line: no copy of the page is made, and
// each row goes to the caller as soon as it is made.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "extract/member_line.h"
#include "extract/page_runs.h"
#include "extract/result_list.h"

namespace kestrova {

// A line is read as at most its first this many bytes of local text.
inline constexpr std::size_t kLineReadLimit = 4096;

// The mail domain fixed at build time, as local text.
const std::string& defaultMailDomain();

// Takes each member row (local text) as it is made, in page order.
using RowSink = std::function<void(std::string_view row)>;
// The same, told where the row's '|' is.
using MemberRowSink = std::function<void(const MemberRow& row)>;

// Whether the page had a member section at all, so that a page without one
// can be told from one whose section holds no member line.
enum class MemberSection {
  Found,          // an opening line came before any closing line
  NoOpeningLine,  // no line holds both opening markers
  ClosedFirst,    // a closing line came before (or was) the opening line
};

// The page text as the browser gives it (UTF-16, LF or CR LF line ends; a
// no-break space reads as a space).
MemberSection scrapePageText(std::u16string_view pageText, std::string_view mailDomain, const RowSink& sink);
MemberSection scrapePageText(std::u16string_view pageText, std::string_view mailDomain, const MemberRowSink& sink);

// A saved page file: UTF-8 (a byte-order mark is skipped) read as the
// browser's text is, or, when the bytes are no valid UTF-8, code page 936.
MemberSection scrapePageFile(std::string_view bytes, std::string_view mailDomain, const RowSink& sink);
MemberSection scrapePageFile(std::string_view bytes, std::string_view mailDomain, const MemberRowSink& sink,
                             std::size_t runBytes = kPageRunBytes);

// A page text already in local text, whose lines end at CR LF only (a lone
// CR or LF stays inside its line).
MemberSection scrapeLocalText(std::string_view localText, std::string_view mailDomain, const RowSink& sink);

// The extraction command's scraping: appends the rows of the browser's page
// text to `results`; tells whether the page had a member section.
MemberSection scrapeMembers(std::u16string_view pageText, ResultList& results,
                   std::string_view mailDomain = defaultMailDomain());

// The marker tests, on a line as it stands (untrimmed).
bool isOpeningLine(std::string_view line);
bool isClosingLine(std::string_view line);

}  // namespace kestrova
