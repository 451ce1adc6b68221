#include "ui/pictures/glyph.h"

#include <QImage>
#include <QImageReader>
#include <QString>

namespace kestrova::ui {

QPixmap loadGlyph(const QString& path) {
  // Read as the bitmap it is: left to guess the format, Qt would load every
  // image plugin first to ask each whether it can read the file.
  QImageReader reader(path, "BMP");
  reader.setAutoDetectImageFormat(false);
  QImage image = reader.read();
  if (image.isNull()) return {};

  image = image.convertToFormat(QImage::Format_ARGB32);
  const QRgb background = image.pixel(0, image.height() - 1);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (line[x] == background) line[x] = qRgba(0, 0, 0, 0);
    }
  }
  return QPixmap::fromImage(image);
}

}  // namespace kestrova::ui
