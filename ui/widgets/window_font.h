// The font of the program's windows: "宋体" at 12 pixels (9 points at 96 dots
// per inch), with fallbacks that hold simplified Chinese where 宋体 is missing.
#pragma once

#include <QFont>

namespace kestrova::ui {

QFont windowFont();

}  // namespace kestrova::ui
