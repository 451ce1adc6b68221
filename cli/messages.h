// Messages for the person at the terminal (errors, notices, the count of
// members, the usage), written as text that reads right where it lands. They
// are made as UTF-8; on Windows a console gets them through the wide console
// call and anything else (a file, a pipe) in the process's ANSI code page, as
// Windows programs read text there (code page 936 on a Chinese Windows).
// Elsewhere the UTF-8 goes out as it is.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "export/export_error.h"
#include "extract/member_scraper.h"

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
// failure where it has one, else the system's own words for it.
std::string exportFailureText(const ExportError& error);

// The system's own words for an error number (errno; a Windows error code on
// Windows), as UTF-8 without a closing full stop.
std::string systemErrorText(int systemError);

// The count of members for standard error: "1 member", "8 members".
std::string memberCountLine(std::size_t members);

// The line after a bad command line's problem that says where help is
// (the usage itself would scroll the problem away).
std::string helpHint();

// The notice for a page without a member section, naming what is missing;
// empty when the page had one.
std::string memberSectionNotice(MemberSection section);

}  // namespace kestrova::cli
