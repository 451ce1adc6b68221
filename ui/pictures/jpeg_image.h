// JPEG pictures decoded with libjpeg itself, so a broken picture gives a
// null image instead of ending the program, whatever image plugins are
// deployed.
#pragma once

#include <QImage>

class QByteArray;
class QString;

namespace kestrova {

// Decodes a JPEG with one component (giving Format_Grayscale8) or three
// (Format_RGB888). Anything libjpeg rejects or has to guess at (data that
// ends early, corrupt data) and any other colour model give a null image.
QImage decodeJpeg(const QByteArray& bytes);

// Reads and decodes a JPEG file or resource, e.g. ":/resources/banner.jpg";
// a null image when it cannot be read or decoded.
QImage loadJpeg(const QString& path);

}  // namespace kestrova
