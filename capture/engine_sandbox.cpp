#include "capture/engine_sandbox.h"

#include <string_view>

namespace kestrova {
namespace {

// QTWEBENGINE_CHROMIUM_FLAGS as Qt WebEngine splits it: at spaces (tabs are
// part of an argument), where a double quote starts or ends a stretch whose
// spaces are kept and the quote itself goes.
std::vector<std::string> splitChromiumFlags(std::string_view flags) {
  std::vector<std::string> arguments;
  std::string argument;
  bool quoted = false;
  for (const char c : flags) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ' ' && !quoted) {
      if (!argument.empty()) arguments.push_back(argument);
      argument.clear();
    } else {
      argument += c;
    }
  }
  if (!argument.empty()) arguments.push_back(argument);
  return arguments;
}

// Chromium's reading of one argument: "--name", "-name", either with
// "=value".
bool isNoSandboxSwitch(std::string_view argument) {
  if (argument.starts_with("--")) {
    argument.remove_prefix(2);
  } else if (argument.starts_with("-")) {
    argument.remove_prefix(1);
  } else {
    return false;
  }
  const std::string_view name = argument.substr(0, argument.find('='));
  return name == "no-sandbox";
}

}  // namespace

bool sandboxSwitchedOff(const EngineSandboxSettings& settings) {
  if (settings.disableSandboxSet) return true;
  const std::vector<std::string> switches =
      settings.chromiumFlags ? splitChromiumFlags(*settings.chromiumFlags) : settings.programArguments;
  for (const std::string& argument : switches) {
    if (argument == "--") return false;
    if (isNoSandboxSwitch(argument)) return true;
  }
  return false;
}

}  // namespace kestrova
