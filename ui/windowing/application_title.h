// The application's title: the caption of its message boxes and the start
// of the main window's caption.
#pragma once

#include <QString>

namespace kestrova::ui {

QString applicationTitle();

}  // namespace kestrova::ui
