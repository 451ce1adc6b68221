// What kestrova-extract tells its user on standard error. Every message goes
// out through writeMessage, the one place that knows how text reaches the
// terminal.
#pragma once

#include <string>
#include <string_view>

#include "export/export_error.h"
#include "extract/member_scraper.h"

namespace kestrova::cli {

// Writes UTF-8 text to standard error as it stands.
void writeMessage(std::string_view utf8);

// "kestrova-extract: PROBLEM" on a line of its own.
void reportProblem(std::string_view utf8);

// Why an output file could not be written: the text the window shows for the
// failure where it has one, else the system's own words for it.
std::string exportFailureText(const ExportError& error);

// The notice for a page without a member section, naming what is missing;
// empty when the page had one.
std::string memberSectionNotice(MemberSection section);

}  // namespace kestrova::cli
