// The toolbar glyphs and the program icon as the windows load them: glyphs
// lose exactly their background colour, the icon keeps its mask.
#include <QIcon>
#include <QtTest>

#include "ui/pictures/glyph.h"

using kestrova::ui::loadGlyph;

// QtTest runs each private slot as a test. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row.
class GlyphTest : public QObject {
  Q_OBJECT

 private slots:
  void glyphBackgroundIsTransparent_data();
  void glyphBackgroundIsTransparent();
  void missingGlyphIsNull();
  void programIconHasMask_data();
  void programIconHasMask();
};

void GlyphTest::glyphBackgroundIsTransparent_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<int>("paletteSize");

  QTest::newRow("login") << ":/resources/login.bmp" << 16;
  QTest::newRow("extract") << ":/resources/extract.bmp" << 16;
  QTest::newRow("export") << ":/resources/export.bmp" << 16;
  QTest::newRow("clear") << ":/resources/clear.bmp" << 16;
  QTest::newRow("about") << ":/resources/about.bmp" << 256;
  QTest::newRow("close") << ":/resources/close.bmp" << 256;
}

void GlyphTest::glyphBackgroundIsTransparent() {
  QFETCH(QString, path);
  QFETCH(int, paletteSize);

  // Read straight from the resource, without loadGlyph, so that the glyph is compared with
  // untouched pixels.
  const QImage original(path);
  QCOMPARE(original.size(), QSize(32, 32));
  QCOMPARE(original.colorCount(), paletteSize);
  // The bottom-left pixel serves as the background reference; the size check above ensures that
  // row 31 exists.
  const QRgb background = original.pixel(0, 31);
  QCOMPARE(background, qRgb(192, 192, 192));

  const QImage glyph = loadGlyph(path).toImage();
  QCOMPARE(glyph.size(), QSize(32, 32));
  int drawn = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const QRgb source = original.pixel(x, y);
      const QRgb shown = glyph.pixel(x, y);
      // Names the failing pixel in the message, for example "5,12".
      const QByteArray where = QByteArray::number(x) + "," + QByteArray::number(y);
      if (source == background) {
        QVERIFY2(qAlpha(shown) == 0, where);
      } else {
        // A palette colour without transparency reads with alpha 255, so equality demands full
        // opacity as well as the same colour.
        QVERIFY2(shown == source, where);  // opaque and unchanged
        ++drawn;
      }
    }
  }
  // Without this, a glyph made of background alone would pass the loop. More than 100 of the 1,024
  // pixels must differ from it.
  QVERIFY(drawn > 100);  // a drawing, not an empty square
}

void GlyphTest::missingGlyphIsNull() {
  QVERIFY(loadGlyph(":/resources/no-such-glyph.bmp").isNull());
}

void GlyphTest::programIconHasMask_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<int>("size");

  QTest::newRow("icon") << ":/resources/kestrova.ico" << 32;
  QTest::newRow("desktop theme picture") << ":/resources/kestrova-256.png" << 256;
}

void GlyphTest::programIconHasMask() {
  QFETCH(QString, path);
  QFETCH(int, size);

  const QIcon icon(path);
  // QIcon can scale a larger picture down to the size asked for, so this makes sure the icon
  // really holds that size.
  QVERIFY(icon.availableSizes().contains(QSize(size, size)));

  const QImage image = icon.pixmap(size).toImage();
  QCOMPARE(image.size(), QSize(size, size));
  QCOMPARE(qAlpha(image.pixel(0, 0)), 0);                // outside the envelope
  QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);  // its seal
}

// QTEST_MAIN sets up a GUI application, which pixmaps need.
QTEST_MAIN(GlyphTest)
#include "glyph_test.moc"
