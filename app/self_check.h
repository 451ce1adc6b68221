// kestrova --self-check: proves an installation whole without showing a
// window, by doing what the program needs its installed files for. It
// writes a workbook through the workbook writer plugin (into a temporary
// folder, removed again), loads the browser plugin, finds the browser
// engine's helper process, resources and translations, and renders a
// built-in member page through the engine in a view that is never shown,
// whose text must then give the page's members. Each part gets one line on
// standard output, in Chinese and in English (for logs, and for systems that
// cannot show Chinese), saying that it works or what is missing; the exit
// status is 0 only when every part works, 1 otherwise.
//
// Nothing waits without bound: the page has kMemberPageWait to show its
// members. Without a display (no DISPLAY or WAYLAND_DISPLAY on Linux, as
// over ssh or in CI) it runs on Qt's offscreen platform, unless
// QT_QPA_PLATFORM says otherwise; with one it runs on the platform the
// window would use, which it checks too.
#pragma once

#include <chrono>

namespace kestrova::app {

inline constexpr std::chrono::milliseconds kMemberPageWait{10000};

// Whether the command line asks for the self-check.
bool selfCheckRequested(int argc, char** argv);

// Runs it; gives the program's exit status.
int runSelfCheck(int argc, char** argv);

}  // namespace kestrova::app
