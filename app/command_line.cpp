/*
 * Answers a request for the help or the version straight from the raw argument array, without a Qt
 * call, so it can run before an application object exists. The arguments are taken in order: the
 * first one recognised decides the text, which is printed at once, and the exit status goes back
 * to the caller. When none is recognised the caller gets no value and carries on starting the
 * program.
 */
#include "app/command_line.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "kestrova/build_texts.h"

namespace kestrova::app {
namespace {

constexpr const char* kHelp =
    "Usage: kestrova [--help | --version | --self-check]\n"
    "\n"
    "Collects the members of a QQ group. Sign in to the QQ group portal in the\n"
    "browser inside the window, open a group's address book (通讯录) and press\n"
    "提取成员: every member becomes a row nickname|number@qq.com in the list. The\n"
    "list's menu exports the e-mail addresses or the nicknames as a text file in\n"
    "code page 936, or everything as an Excel workbook or a CSV file.\n"
    "kestrova-extract does the same for saved pages from a terminal.\n"
    "\n"
    "  --help        show this text\n"
    "  --version     show the version\n"
    "  --self-check  check without a window that the installation is whole: the\n"
    "                browser plugin and engine render a built-in page and find its\n"
    "                members, the workbook writer writes a workbook; one line a part,\n"
    "                status 0 when all work, 1 when one is missing or fails\n"
    "\n"
    "Environment:\n"
    "  KESTROVA_SHOW_STATE  maximized: start maximised; minimized: start hidden\n"
    "                       in the notification area (normal and centred when unset)\n"
    "\n"
    "The embedded browser does not run as root: start Kestrova as a normal user.\n"
    "Nothing of the browser (cookies, storage, cache) outlives the run.\n";

}  // namespace

std::optional<int> answerInformationRequest(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    std::string answer;
    if (argument == "--help" || argument == "-h") {
      answer = kHelp;
    } else if (argument == "--version") {
      answer = std::string("kestrova (Kestrova) ") + build_texts::kVersion + "\n";
    } else {
      // Passed over without a message, so "-platform offscreen --help" still reaches the help.
      continue;
    }
    // The flush is part of the test because fwrite may only fill the buffer: with output sent to a
    // full disk, fwrite can succeed and the flush then fails, giving status 1.
    const bool written =
        std::fwrite(answer.data(), 1, answer.size(), stdout) == answer.size() && std::fflush(stdout) == 0;
    return written ? 0 : 1;
  }
  return std::nullopt;
}

}  // namespace kestrova::app
