// Messages for the person at the terminal (errors, notices, the count of
// members, the usage), written as text that reads right where it lands. They
// are made as UTF-8; on Windows a console gets them through the wide console
// call and anything else (a file, a pipe) in the process's ANSI code page, as
// Windows programs read text there (code page 936 on a Chinese Windows).
// Elsewhere the UTF-8 goes out as it is.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/export_error.h"
#include "extract/member_scraper.h"
#include "extract/portal/portal_member_page.h"

namespace kestrova::cli {

// Writes `utf8` to `stream` (stdout or stderr) as above; false when it could
// not be written whole.
bool writeMessage(std::FILE* stream, std::string_view utf8);

// Whether `stream` goes to a terminal: a console on Windows, where the null
// device and a serial port are character devices too but no console.
bool isTerminal(std::FILE* stream);

// "kestrova-extract: PROBLEM" on a line of its own, on standard error.
void reportProblem(std::string_view utf8);

// Why an output file could not be written: the text the window shows for the
// failure where it has one (the program's own explanation, or its text for
// the system's error), else the system's own words for it.
std::string exportFailureText(const ExportError& error);

// The system's own words for an error number (errno; a Windows error code on
// Windows), as UTF-8 without a closing full stop.
std::string systemErrorText(int systemError);

// The line after a bad command line's problem that says where help is
// (the usage itself would scroll the problem away).
std::string helpHint();

// The notice for a page without a member section, naming what is missing;
// empty when the page had one.
std::string memberSectionNotice(MemberSection section);

// What a saved page of today's portal gave: which page it is, the member
// count it announces, its rows and how many of them were members.
struct MemberPageFound {
  PortalMemberPage::Shape shape;
  std::optional<std::size_t> announcedCount;
  std::size_t rows;
  std::size_t members;
};

// The notices for such a page: the rows it leaves out, the members it never
// loaded.
std::vector<std::string> memberPageNotices(const MemberPageFound& page);

// "8 members" ("1 member"), with the kind of page they came from where it
// was one of today's member pages, ending in a line break.
std::string memberCountLine(std::size_t members, const std::optional<MemberPageFound>& page);

}  // namespace kestrova::cli
