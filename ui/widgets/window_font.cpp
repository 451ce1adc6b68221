#include "ui/widgets/window_font.h"

#include <QStringList>

namespace kestrova::ui {

// 宋体 where Windows has it; elsewhere the first installed Chinese font, so
// that no caption draws as boxes.
QFont windowFont() {
  QFont font;
  font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("NSimSun"),
                    QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("WenQuanYi Zen Hei"),
                    QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Droid Sans Fallback")});
  font.setPixelSize(12);
  return font;
}

}  // namespace kestrova::ui
