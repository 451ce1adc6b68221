// Reaching a window's controls in widget tests: every control carries a
// descriptive objectName from ui/widgets/object_names.h, and a test finds it
// by that same constant.
#pragma once

#include <QObject>
#include <QTest>
#include <QWidget>

#include "ui/widgets/object_names.h"

namespace kestrova::testing {

// The control `name` of `window` as a T; ends the test process when there is
// none, since every later step would only fail less clearly.
template <class T = QObject>
T* control(const QObject& window, const char* name) {
  T* found = window.findChild<T*>(QLatin1String(name));
  if (found == nullptr) qFatal("no control %s of type %s", name, T::staticMetaObject.className());
  return found;
}

// Shows a window and waits until it is on the screen.
inline bool showAndWait(QWidget& window) {
  window.show();
  return QTest::qWaitForWindowExposed(&window);
}

}  // namespace kestrova::testing
