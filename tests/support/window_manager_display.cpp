/*
 * Picks the display a test runs on from two environment variables, and reads or changes a window's
 * state there through xcb and xdotool. DISPLAY is replaced only when a window manager is both
 * asked for and named; asked for but unnamed, it stays as it was and the missing display is
 * reported instead.
 */
#include "tests/support/window_manager_display.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QProcess>
#include <QWidget>
#include <QtGlobal>

#include <cstdlib>
#include <cstring>
#include <memory>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

#include "ui/windowing/frame_margins.h"

namespace kestrova::testing {
namespace {

bool askedForWindowManager() { return qEnvironmentVariableIntValue("KESTROVA_ON_WM_DISPLAY") == 1; }

}  // namespace

void chooseTestDisplay() {
  if (underWindowManager()) qputenv("DISPLAY", qgetenv("KESTROVA_WM_DISPLAY"));
}

bool underWindowManager() {
  return askedForWindowManager() && !qEnvironmentVariableIsEmpty("KESTROVA_WM_DISPLAY");
}

bool windowManagerDisplayMissing() {
  return askedForWindowManager() && qEnvironmentVariableIsEmpty("KESTROVA_WM_DISPLAY");
}

bool releasedByWindowManager(const QWidget& window) {
#if QT_CONFIG(xcb)
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) return true;
  xcb_connection_t* connection = x11->connection();
  const char name[] = "WM_STATE";
  // The 1 asks for the atom only if it exists, so the question doesn't create the name it looks
  // for.
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, std::strlen(name), name), nullptr),
      &std::free);
  if (!atom || atom->atom == XCB_ATOM_NONE) return true;  // no window manager ever set one
  const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> state(
      xcb_get_property_reply(connection,
                             xcb_get_property(connection, 0, static_cast<xcb_window_t>(window.winId()),
                                              atom->atom, atom->atom, 0, 1),
                             nullptr),
      &std::free);
  constexpr uint32_t kWithdrawnState = 0;
  // A property that isn't set comes back with format 0 and no value, so format and length are
  // checked before the cast reads four bytes.
  return !state || state->format != 32 || xcb_get_property_value_length(state.get()) < 4 ||
         *static_cast<const uint32_t*>(xcb_get_property_value(state.get())) == kWithdrawnState;
#else
  (void)window;
  return true;
#endif
}

QRect outerPlace(QWidget& window) { return window.geometry().marginsAdded(ui::windowFrameMargins(window)); }

// Blocks until xdotool exits; a failed start or a crash gives a negative result, which also counts
// as false.
bool minimiseThroughWindowManager(const QWidget& window) {
  return QProcess::execute(QStringLiteral("xdotool"),
                           {QStringLiteral("windowminimize"), QString::number(window.winId())}) == 0;
}

}  // namespace kestrova::testing
