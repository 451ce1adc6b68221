// The application-wide settings: tool tips on a lime background.
#include <QApplication>
#include <QTest>
#include <QToolTip>

#include "app/application_setup.h"

class ApplicationSetupTest : public QObject {
  Q_OBJECT

 private slots:
  void toolTipsAreLime() {
    kestrova::app::setUpApplication();
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QToolTip::showText(window.mapToGlobal(QPoint(10, 10)), QStringLiteral("提示"), &window);
    QTRY_VERIFY(QToolTip::isVisible());
    QWidget* tip = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->inherits("QTipLabel") && top->isVisible()) tip = top;
    }
    QVERIFY(tip != nullptr);
    // Beside the text, inside the frame: the tip's own background.
    QCOMPARE(tip->grab().toImage().pixelColor(tip->width() - 3, 3), QColor(0x00, 0xFF, 0x00));
  }
};

QTEST_MAIN(ApplicationSetupTest)
#include "application_setup_test.moc"
