// decodeJpeg / loadJpeg: the program's pictures decode in the right size and
// colours, and every kind of broken data gives a null image without ending
// the process.
#include <QColor>
#include <QFile>
#include <QtTest>

#include "jpeg_image.h"

using kestrova::decodeJpeg;
using kestrova::loadJpeg;

namespace {

// A file that can't be opened gives an empty array, so callers have to check the size before
// relying on the bytes.
QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each channel is compared by itself, alpha not at all. An expected red of 35 accepts 19 to 51.
bool closeTo(QColor actual, QColor expected) {
  const int tolerance = 16;  // JPEG is lossy
  return qAbs(actual.red() - expected.red()) <= tolerance &&
         qAbs(actual.green() - expected.green()) <= tolerance &&
         qAbs(actual.blue() - expected.blue()) <= tolerance;
}

}  // namespace

class JpegImageTest : public QObject {
  Q_OBJECT

 private slots:
  void decodesProgramPictures_data();
  void decodesProgramPictures();
  void decodesGreyscale();
  void brokenDataGivesNullImage_data();
  void brokenDataGivesNullImage();
  void missingFileGivesNullImage();
};

void JpegImageTest::decodesProgramPictures_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QSize>("size");
  QTest::addColumn<QColor>("topLeft");  // catches swapped or missing colour channels

  // Swapped red and blue would turn 35 into 159, far beyond the tolerance. The logo's white corner
  // could not show such a swap.
  QTest::newRow("banner") << ":/resources/banner.jpg" << QSize(188, 18) << QColor(0x23, 0x48, 0x9f);
  QTest::newRow("logo") << ":/resources/logo.jpg" << QSize(130, 60) << QColor(Qt::white);
}

void JpegImageTest::decodesProgramPictures() {
  QFETCH(QString, path);
  QFETCH(QSize, size);
  QFETCH(QColor, topLeft);

  const QImage image = loadJpeg(path);
  QCOMPARE(image.size(), size);
  QVERIFY(!image.isGrayscale());
  QVERIFY2(closeTo(image.pixelColor(0, 0), topLeft),
           qPrintable(image.pixelColor(0, 0).name()));
}

void JpegImageTest::decodesGreyscale() {
  const QImage image = loadJpeg(":/test/grey-gradient.jpg");  // one component, black to white
  // Checked before any pixel is read, since the last row used below is 7.
  QCOMPARE(image.size(), QSize(16, 8));
  QCOMPARE(image.format(), QImage::Format_Grayscale8);
  // The bounds are symmetric: 0 to 47 passes as black, 208 to 255 as white, which leaves room for
  // JPEG loss.
  QVERIFY(qGray(image.pixel(0, 0)) < 48);
  QVERIFY(qGray(image.pixel(0, 7)) > 207);
}

void JpegImageTest::brokenDataGivesNullImage_data() {
  QTest::addColumn<QByteArray>("bytes");

  const QByteArray banner = readAll(":/resources/banner.jpg");
  const QByteArray cmyk = readAll(":/test/cmyk.jpg");
  // A picture that failed to load would also decode to a null image, and the rows cut from it
  // would pass without testing anything.
  QVERIFY(banner.size() > 1000);
  QVERIFY(!cmyk.isEmpty());
  QByteArray endMarkerInside = banner;
  // Overwrites two bytes and keeps the length, so the data breaks off at an end marker halfway
  // while the rest still follows.
  endMarkerInside.replace(banner.size() / 2, 2, "\xFF\xD9");

  QTest::newRow("empty") << QByteArray();
  QTest::newRow("not a JPEG") << QByteArray("GIF89a this is no JPEG at all, just some text");
  QTest::newRow("start marker only") << QByteArray("\xFF\xD8");
  QTest::newRow("cut inside the headers") << banner.left(40);
  QTest::newRow("cut inside the picture data") << banner.left(banner.size() / 2);
  QTest::newRow("end marker inside the picture data") << endMarkerInside;
  // libjpeg hands CMYK out as four bytes a pixel, one more than an RGB row holds.
  QTest::newRow("CMYK") << cmyk;
}

void JpegImageTest::brokenDataGivesNullImage() {
  QFETCH(QByteArray, bytes);
  // A crash or exit inside the decoder would end the whole test program, so reaching the check at
  // all is part of the result.
  QVERIFY(decodeJpeg(bytes).isNull());
}

void JpegImageTest::missingFileGivesNullImage() {
  QVERIFY(loadJpeg(":/resources/no-such-picture.jpg").isNull());
}

// QImage works without a GUI application, so the core one is enough here.
QTEST_GUILESS_MAIN(JpegImageTest)
#include "jpeg_image_test.moc"
