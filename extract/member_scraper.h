// Member list scraping: cuts the member section out of a page text by its
// marker lines and turns each member line into a member record
// (member_line.h).
//
// The page text is read as local text (code page 936) whose lines end at LF
// or CR LF, each line read as at most its first 4096 bytes. The section is
// the run of lines after the first line that holds both "成员秀" and
// "通讯录", up to the first line that holds "到第", "页 " and "腾讯" (the
// markers tested on the code page 936 bytes of the line as it stands); it is
// empty when that closing line comes first or is the opening line itself,
// and runs to the end of the text when no closing line follows.
//
// One pass over the page, a run of lines at a time (page_runs.h): no copy of
// the page is made, and each record goes to the caller as soon as it is made.
#pragma once

#include <functional>
#include <string_view>

#include "extract/member_record.h"
#include "extract/page_runs.h"
#include "extract/result_list.h"

namespace kestrova {

// Takes each member as it is found, in page order. The record's views hold
// until the call returns.
using MemberSink = std::function<void(const MemberRecord& member)>;

// Whether the page had a member section at all, so that a page without one
// can be told from one whose section holds no member line.
enum class MemberSection {
  Found,          // an opening line came before any closing line
  NoOpeningLine,  // no line holds both opening markers
  ClosedFirst,    // a closing line came before (or was) the opening line
};

// The members of a page brought to local text.
MemberSection scrapeRuns(PageRuns& page, const MemberSink& sink);

// The page text as the browser gives it (UTF-16, LF or CR LF line ends; a
// no-break space reads as a space).
MemberSection scrapePageText(std::u16string_view pageText, const MemberSink& sink);
// A saved page file, UTF-8 or code page 936 (PageRuns).
MemberSection scrapePageFile(std::string_view bytes, const MemberSink& sink);

// The extraction command's scraping: appends the members of the browser's
// page text to `results`; tells whether the page had a member section.
MemberSection scrapeMembers(std::u16string_view pageText, ResultList& results);

// The marker tests, on a line as it stands (untrimmed).
bool isOpeningLine(std::string_view line);
bool isClosingLine(std::string_view line);

}  // namespace kestrova
