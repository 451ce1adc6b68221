// The About box: its layout, modal showing and closing, first-show centring
// and kept place, the keys that do nothing, and the links that open the
// vendor's site on a left press and stay fuchsia once used. Runs without a
// window manager and under one.
#include <QApplication>
#include <QCursor>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <functional>

#include "kestrova/build_texts.h"
#include "tests/support/opened_urls.h"
#include "tests/support/window_controls.h"
#include "tests/support/window_manager_display.h"
#include "ui/about_box/about_box.h"
#include "ui/about_box/hyperlink_label.h"

using namespace kestrova::ui;
using namespace kestrova::testing;

namespace {

const QUrl kSite{QString::fromUtf8(kestrova::build_texts::kVendorSiteAddress)};
const char* const kLinkNames[] = {names::kVendorAddressLink, names::kVendorSecondAddressLink, names::kVendorQqLink,
                                  names::kVendorMainAddressLink, names::kVendorSecondQqLink};

// Runs `whileShown` once the box is the application's modal window, then
// leaves it to `whileShown` to close it; exec() returns when it is closed.
// Returns whether the box was seen modal.
bool execWith(AboutBox& box, const std::function<void()>& whileShown) {
  bool seenModal = false;
  QTimer::singleShot(0, &box, [&] {
    QTRY_VERIFY(QApplication::activeModalWidget() == &box);  // returns from the lambda on failure
    seenModal = QTest::qWaitForWindowExposed(&box);
    whileShown();
  });
  QTimer::singleShot(10000, &box, [&] { box.done(QDialog::Accepted); });  // never hangs the run
  box.exec();
  return seenModal;
}

QPoint desktopCentreFor(const QWidget& window) {
  const QRect desktop = window.screen()->virtualGeometry();
  const QSize outer = window.frameGeometry().size();
  return desktop.topLeft() + QPoint(std::max(0, (desktop.width() - outer.width()) / 2),
                                    std::max(0, (desktop.height() - outer.height()) / 2));
}

// Moves the box the way the user does, from outside the program, so the
// program learns of it only from the window system.
bool moveFromOutside(const AboutBox& box, QPoint to) {
  QProcess xdotool;
  xdotool.start(QStringLiteral("xdotool"),
                {QStringLiteral("windowmove"), QString::number(box.winId()), QString::number(to.x()),
                 QString::number(to.y())});
  return xdotool.waitForFinished() && xdotool.exitCode() == 0;
}

bool drawsInColour(QWidget& widget, const QColor& colour) {
  const QImage picture = widget.grab().toImage();
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (picture.pixelColor(x, y) == colour) return true;
    }
  }
  return false;
}

enum class Gesture { LeftPress, DoubleClick, RightClick, MiddleClick, Keys };

}  // namespace

Q_DECLARE_METATYPE(Gesture)

class AboutBoxTest : public QObject {
  Q_OBJECT

 public:
  static void initMain() { chooseTestDisplay(); }

 private slots:
  void initTestCase() {
    if (windowManagerDisplayMissing()) QSKIP("KESTROVA_WM_DISPLAY names no display with a window manager");
  }

  // The pointer off the box: a link under it would be drawn red.
  void init() { QCursor::setPos(0, 0); }

  void windowAsDesigned() {
    AboutBox box;
    QVERIFY(!box.isVisible());
    QVERIFY(showAndWait(box));
    QCOMPARE(box.windowTitle(), QStringLiteral("关于本软件"));
    QTRY_COMPARE(box.frameGeometry().size(), AboutBox::kDesignOuterSize);
    QVERIFY(!box.windowIcon().isNull());
    const Qt::WindowFlags flags = box.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(box.maximumSize().width() > AboutBox::kDesignOuterSize.width());  // resizable

    // 宋体 where it exists, otherwise a font that holds Chinese.
    const QFontInfo font(box.font());
    QCOMPARE(font.pixelSize(), 12);
    QVERIFY2(QFontDatabase::writingSystems(font.family()).contains(QFontDatabase::SimplifiedChinese),
             qPrintable(font.family()));

    QCOMPARE(control<QLabel>(box, names::kProgramIcon)->pixmap().size(), QSize(130, 60));
    auto* productName = control<QLabel>(box, names::kProductName);
    QCOMPARE(productName->text(), QString::fromUtf8(kestrova::build_texts::kVendorNameLine));
    QCOMPARE(productName->size(), productName->sizeHint());
    QVERIFY(!control<QToolButton>(box, names::kCloseButton)->icon().isNull());
  }

  void controlsAtTheirPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow(names::kAboutPanel) << names::kAboutPanel << names::kAboutBox << QRect(8, 8, 281, 177);
    QTest::newRow(names::kProgramIcon) << names::kProgramIcon << names::kAboutPanel << QRect(8, 8, 130, 60);
    QTest::newRow(names::kCloseButton) << names::kCloseButton << names::kAboutPanel << QRect(224, 120, 33, 33);
    QTest::newRow(names::kOkButton) << names::kOkButton << names::kAboutBox << QRect(111, 196, 75, 25);
  }
  // A larger box shows more empty window: nothing moves or stretches.
  void controlsAtTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    AboutBox box;
    QVERIFY(showAndWait(box));
    for (const QSize outer : {AboutBox::kDesignOuterSize, QSize(500, 400)}) {
      box.resize(outer);
      QTRY_COMPARE(box.size(), outer);
      auto* widget = control<QWidget>(box, name.toLatin1().constData());
      QCOMPARE(widget->parentWidget()->objectName(), parent);
      QCOMPARE(widget->geometry(), geometry);
    }
    QCOMPARE(control<QLabel>(box, names::kProductName)->pos(), QPoint(152, 24));
  }

  void linksAtTheirPlaces_data() {
    using namespace kestrova::build_texts;
    const auto text = [](const char* utf8) { return QString::fromUtf8(utf8); };
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("topLeft");
    QTest::addColumn<QString>("caption");
    const auto row = [](const char* name, QPoint topLeft, const QString& caption) {
      QTest::newRow(name) << name << topLeft << caption;
    };
    row(names::kVendorAddressLink, QPoint(8, 92), text(kVendorLinkAddress1));
    row(names::kVendorSecondAddressLink, QPoint(8, 72), text(kVendorLinkAddress2));
    row(names::kVendorQqLink, QPoint(168, 50), "QQ:" + text(kVendorQq1));
    row(names::kVendorMainAddressLink, QPoint(8, 114), text(kVendorMainAddress));
    row(names::kVendorSecondQqLink, QPoint(168, 74), "QQ:" + text(kVendorQq2));
  }
  // Each link is its caption in the default typeface, bold and underlined,
  // with 3 pixels each side and 1 above and below, and opens the vendor's
  // site whatever its caption shows.
  void linksAtTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QPoint, topLeft);
    QFETCH(QString, caption);
    AboutBox box;
    QVERIFY(showAndWait(box));
    auto* link = control<HyperlinkLabel>(box, name.toLatin1().constData());
    QCOMPARE(link->parentWidget()->objectName(), QLatin1String(names::kAboutPanel));
    QCOMPARE(link->caption(), caption);
    QCOMPARE(link->url(), kSite);
    QCOMPARE(link->pos(), topLeft);
    QCOMPARE(link->font().family(), QApplication::font().family());
    QCOMPARE(QFontInfo(link->font()).pointSizeF(), QFontInfo(QApplication::font()).pointSizeF());
    QVERIFY(link->font().bold());
    QVERIFY(link->font().underline());
    const QFontMetrics metrics(link->font());
    QCOMPARE(link->size(), QSize(metrics.horizontalAdvance(caption) + 6, metrics.height() + 2));
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(link->normalColour(), HyperlinkLabel::kLinkColour);
    QVERIFY(drawsInColour(*link, HyperlinkLabel::kLinkColour));
  }

  void closesEveryWayAfterAModalShowing_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("close button") << names::kCloseButton;
    // The title bar's close button, the system menu's close and Alt+F4 all
    // reach the window as the window system's request to close it.
    QTest::newRow("window system's close") << "window";
  }
  void closesEveryWayAfterAModalShowing() {
    QFETCH(QString, how);
    QWidget mainWindow;
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    QPointer<AboutBox> box = new AboutBox(&mainWindow);
    const bool seenModal = execWith(*box, [&] {
      if (how == QLatin1String(names::kCloseButton)) {
        QTest::mouseClick(control<QToolButton>(*box, names::kCloseButton), Qt::LeftButton);
      } else {
        box->windowHandle()->close();
      }
    });
    QVERIFY(seenModal);
    QVERIFY(!box.isNull());  // hidden, not destroyed
    QVERIFY(!box->isVisible());
    QCOMPARE(box->result(), int(QDialog::Rejected));
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
  }

  void enterAndEscapeDoNothing_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
  }
  void enterAndEscapeDoNothing() {
    QFETCH(int, key);
    AboutBox box;
    bool stillShown = false;
    execWith(box, [&] {
      QWidget* target = box.focusWidget() != nullptr ? box.focusWidget() : &box;
      QTest::keyClick(target, Qt::Key(key));
      QTest::qWait(20);
      stillShown = box.isVisible() && QApplication::activeModalWidget() == &box;
      box.close();
    });
    QVERIFY(stillShown);
    QCOMPARE(box.result(), int(QDialog::Rejected));
  }

  // Centred on the desktop at the first showing, never again: later showings
  // put it where the user left it, at the size it had.
  void centredOnlyTheFirstTime() {
    QWidget mainWindow;  // in a corner, so centring over it would show
    mainWindow.setGeometry(0, 0, 300, 200);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    AboutBox box(&mainWindow);
    QVERIFY(showAndWait(box));
    QTRY_COMPARE(box.frameGeometry().topLeft(), desktopCentreFor(box));

    box.close();
    QVERIFY(showAndWait(box));
    QCOMPARE(box.frameGeometry().topLeft(), desktopCentreFor(box));

    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
      QSKIP("xdotool is needed to move the box from outside");
    }
    // The move places the box's own window; a window manager puts its frame
    // around it.
    const QPoint movedTo(40, 60);
    QVERIFY(moveFromOutside(box, movedTo));
    QTRY_COMPARE(box.geometry().topLeft(), movedTo);
    box.resize(400, 300);
    QTRY_COMPARE(box.size(), QSize(400, 300));
    const QRect leftAt = outerPlace(box);
    box.close();
    QVERIFY(showAndWait(box));
    QTRY_COMPARE(outerPlace(box), leftAt);
    QCOMPARE(box.size(), QSize(400, 300));
  }

  void linkOpensOnTheLeftPressOnly_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<int>("opened");
    for (const char* link : kLinkNames) {
      QTest::addRow("%s, left press", link) << link << Gesture::LeftPress << 1;
    }
    QTest::newRow("double click") << names::kVendorAddressLink << Gesture::DoubleClick << 1;
    QTest::newRow("right click") << names::kVendorAddressLink << Gesture::RightClick << 0;
    QTest::newRow("middle click") << names::kVendorAddressLink << Gesture::MiddleClick << 0;
    QTest::newRow("keys") << names::kVendorAddressLink << Gesture::Keys << 0;
  }
  void linkOpensOnTheLeftPressOnly() {
    QFETCH(QString, name);
    QFETCH(Gesture, gesture);
    QFETCH(int, opened);
    OpenedUrls urls;
    AboutBox box;
    QVERIFY(showAndWait(box));
    auto* link = control<HyperlinkLabel>(box, name.toLatin1().constData());
    switch (gesture) {
      case Gesture::LeftPress:
        QTest::mousePress(link, Qt::LeftButton);
        QCOMPARE(urls.urls.size(), 1);  // on the press, before any release
        QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(-20, -20));  // released outside
        break;
      case Gesture::DoubleClick:
        QTest::mouseClick(link, Qt::LeftButton);
        QTest::mouseDClick(link, Qt::LeftButton);
        break;
      case Gesture::RightClick:
        QTest::mouseClick(link, Qt::RightButton);
        break;
      case Gesture::MiddleClick:
        QTest::mouseClick(link, Qt::MiddleButton);
        break;
      case Gesture::Keys:
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) QTest::keyClick(link, key);
        break;
    }
    QCOMPARE(urls.urls, QList<QUrl>(opened, kSite));
    const QColor colour = opened > 0 ? HyperlinkLabel::kVisitedColour : HyperlinkLabel::kLinkColour;
    QCOMPARE(link->normalColour(), colour);
    QVERIFY(drawsInColour(*link, colour));
  }

  // Red under the pointer, also right after it was used; fuchsia once the
  // pointer leaves, and still at the box's next showing.
  void usedLinkStaysFuchsia() {
    OpenedUrls urls;
    AboutBox box;
    QVERIFY(showAndWait(box));
    auto* link = control<HyperlinkLabel>(box, names::kVendorQqLink);
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), link->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(link, &enter);
    QCOMPARE(link->textColour(), HyperlinkLabel::kHoverColour);
    QVERIFY(drawsInColour(*link, HyperlinkLabel::kHoverColour));
    QTest::mousePress(link, Qt::LeftButton);
    QTest::mouseRelease(link, Qt::LeftButton);
    QCOMPARE(link->textColour(), HyperlinkLabel::kHoverColour);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(link, &leave);
    QCOMPARE(link->textColour(), HyperlinkLabel::kVisitedColour);

    box.close();
    QVERIFY(showAndWait(box));
    QCOMPARE(link->textColour(), HyperlinkLabel::kVisitedColour);
    QCOMPARE(control<HyperlinkLabel>(box, names::kVendorAddressLink)->textColour(), HyperlinkLabel::kLinkColour);
  }
};

QTEST_MAIN(AboutBoxTest)
#include "about_box_test.moc"
