// File-name arguments as the text that Qt takes (kestrova-render-page's
// page): UTF-8 decoded exactly, outside the Basic Multilingual Plane too, and
// ill-formed bytes as U+FFFD rather than lost or passed through.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "cli/program_arguments.h"

namespace kestrova::cli {
namespace {

struct PathTextCase {
  const char* name;
  const char* utf8;
  std::u16string text;
};
void PrintTo(const PathTextCase& c, std::ostream* os) { *os << c.name; }

class PathTextOfArgument : public ::testing::TestWithParam<PathTextCase> {};

TEST_P(PathTextOfArgument, DecodesTheArgumentsUtf8) {
  EXPECT_EQ(pathTextOfArgument(GetParam().utf8), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Names, PathTextOfArgument,
    ::testing::Values(PathTextCase{"Empty", "", u""}, PathTextCase{"Ascii", "page.html", u"page.html"},
                      PathTextCase{"ChineseWindowsPath", R"(C:\群 成员\页.html)", uR"(C:\群 成员\页.html)"},
                      PathTextCase{"AccentAndChinese", "/home/é/億萬.htm", u"/home/é/億萬.htm"},
                      PathTextCase{"BeyondTheBmp", "😀.html", u"\U0001F600.html"},
                      PathTextCase{"CutSequence", "a\xE4\xB8.html", u"a\uFFFD.html"},
                      PathTextCase{"StrayTrailAndNeverUsedByte", "\x80z\xFF", u"\uFFFDz\uFFFD"}));

}  // namespace
}  // namespace kestrova::cli
