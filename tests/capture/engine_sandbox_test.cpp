// Whether the browser engine's sandbox is switched off, read as the engine
// reads its settings: a wrong answer either lets the engine end the program
// as root or refuses a start the user made safe to run.
#include "capture/engine_sandbox.h"

#include <gtest/gtest.h>

namespace {

using kestrova::EngineSandboxSettings;

// Checks sandboxSwitchedOff() against a table of settings, one test per row. A row pairs the
// settings with the expected answer, and its name becomes the test's suffix, so names must be
// unique and hold only letters, digits and underscores.
struct SandboxCase {
  const char* name;
  EngineSandboxSettings settings;
  bool switchedOff;
};

class EngineSandboxTest : public testing::TestWithParam<SandboxCase> {};

TEST_P(EngineSandboxTest, SwitchedOffAsTheEngineReadsIt) {
  EXPECT_EQ(kestrova::sandboxSwitchedOff(GetParam().settings), GetParam().switchedOff);
}

// Settings with only the flags string set. An empty string still counts as set, unlike the
// std::nullopt that arguments() passes.
EngineSandboxSettings flags(const char* value) { return {false, std::string(value), {}}; }
// Leaves the flags unset, because program arguments count only then: the row with flags "--v=1"
// and the argument "--no-sandbox" expects false.
EngineSandboxSettings arguments(std::vector<std::string> values) { return {false, std::nullopt, std::move(values)}; }

// Rows fill the settings by position, so they depend on the order of the members. The flag rows
// pin how the string is split: spaces separate arguments, a tab does not, and quotes hold spaces
// together, so --js-flags="--no-sandbox --x" is one argument with another name. A lone "--" ends
// the switches in both sources.
INSTANTIATE_TEST_SUITE_P(
    Settings, EngineSandboxTest,
    testing::Values(
        SandboxCase{"NothingSet", {}, false},
        SandboxCase{"DisableSandboxSetToAnything", {true, std::nullopt, {}}, true},
        SandboxCase{"DisableSandboxSetEvenWithOtherFlags", {true, std::string("--enable-logging"), {}}, true},
        SandboxCase{"FlagAlone", flags("--no-sandbox"), true},
        SandboxCase{"FlagAmongOthers", flags("--enable-logging  --no-sandbox --v=1"), true},
        SandboxCase{"FlagWithSingleDash", flags("-no-sandbox"), true},
        SandboxCase{"FlagWithValue", flags("--no-sandbox=1"), true},
        SandboxCase{"FlagInQuotes", flags("\"--no-sandbox\""), true},
        SandboxCase{"FlagInsideAnotherFlagsValue", flags("--js-flags=\"--no-sandbox --x\""), false},
        SandboxCase{"FlagOnlyAsPartOfAName", flags("--no-sandboxing --disable-no-sandbox"), false},
        SandboxCase{"FlagAfterTabIsOneArgument", flags("--v=1\t--no-sandbox"), false},
        SandboxCase{"FlagAfterSwitchTerminator", flags("-- --no-sandbox"), false},
        SandboxCase{"FlagNotASwitch", flags("no-sandbox"), false},
        SandboxCase{"EmptyFlags", flags(""), false},
        SandboxCase{"ProgramArgument", arguments({"--no-sandbox"}), true},
        SandboxCase{"ProgramArgumentsIgnoredWhenFlagsSet", {false, std::string("--v=1"), {"--no-sandbox"}}, false},
        SandboxCase{"ProgramArgumentAfterTerminator", arguments({"--", "--no-sandbox"}), false}),
    [](const testing::TestParamInfo<SandboxCase>& testCase) { return std::string(testCase.param.name); });

}  // namespace
