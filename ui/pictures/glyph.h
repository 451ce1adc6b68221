// Toolbar glyphs: bitmaps whose lower-left pixel holds the background colour,
// which is drawn transparent wherever it occurs.
#pragma once

#include <QPixmap>

class QString;

namespace kestrova::ui {

// Loads a glyph, e.g. ":/resources/login.bmp", with its background colour
// made transparent; a null pixmap when the file cannot be read. Needs a
// QGuiApplication, like every QPixmap.
QPixmap loadGlyph(const QString& path);

}  // namespace kestrova::ui
