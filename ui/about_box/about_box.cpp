#include "about_box.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "bevel_panel.h"
#include "build_texts.h"
#include "desktop_placement.h"
#include "form_font.h"
#include "glyph.h"
#include "handler_guard.h"
#include "hyperlink_label.h"
#include "jpeg_image.h"

namespace kestrova::ui {
namespace {

const QRect kPanelGeometry{8, 8, 281, 177};
const QRect kLogoGeometry{8, 8, 130, 60};
const QPoint kProductNamePosition{152, 24};
const QRect kCloseButtonGeometry{224, 120, 33, 33};
const QRect kOkButtonGeometry{111, 196, 75, 25};

QString qqCaption(const char* number) { return QStringLiteral("QQ:") + QString::fromUtf8(number); }

}  // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("关于本软件"));
  setWindowIcon(QIcon(QStringLiteral(":/resources/kestrova.ico")));
  setFont(formFont());
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  createControls();
  create();  // where the platform knows the frame before the first show, the size includes it
  resizeOuter(*this, kDesignOuterSize);
}

// Every control keeps the place it was given: a larger box shows more empty
// window, nothing moves or stretches.
void TAboutBox::createControls() {
  Panel1 = new BevelPanel(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setGeometry(kPanelGeometry);

  // The logo at its own size, centred in its place; nothing when it does
  // not decode.
  ProgramIcon = new QLabel(Panel1);
  ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
  ProgramIcon->setGeometry(kLogoGeometry);
  ProgramIcon->setAlignment(Qt::AlignCenter);
  ProgramIcon->setPixmap(QPixmap::fromImage(loadJpeg(QStringLiteral(":/resources/logo.jpg"))));

  ProductName = new QLabel(QString::fromUtf8(build_texts::kVendorNameLine), Panel1);
  ProductName->setObjectName(QStringLiteral("ProductName"));
  ProductName->move(kProductNamePosition);
  ProductName->adjustSize();

  SpeedButton1 = new QToolButton(Panel1);
  SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  SpeedButton1->setGeometry(kCloseButtonGeometry);
  SpeedButton1->setAutoRaise(true);
  SpeedButton1->setFocusPolicy(Qt::NoFocus);
  SpeedButton1->setIcon(QIcon(loadGlyph(QStringLiteral(":/resources/close.bmp"))));
  SpeedButton1->setIconSize(QSize(32, 32));
  connectHandler(SpeedButton1, &QToolButton::clicked, this, &TAboutBox::SpeedButton1Click);

  // Whatever a link's caption shows, every link opens the vendor's site.
  cwHyperLink1 = createLink("cwHyperLink1", {8, 92}, QString::fromUtf8(build_texts::kVendorLinkAddress1));
  cwHyperLink2 = createLink("cwHyperLink2", {8, 72}, QString::fromUtf8(build_texts::kVendorLinkAddress2));
  cwHyperLink3 = createLink("cwHyperLink3", {168, 50}, qqCaption(build_texts::kVendorQq1));
  cwHyperLink4 = createLink("cwHyperLink4", {8, 114}, QString::fromUtf8(build_texts::kVendorMainAddress));
  cwHyperLink6 = createLink("cwHyperLink6", {168, 74}, qqCaption(build_texts::kVendorQq2));

  // The box's default button, kept hidden: a hidden default button never
  // acts, so Enter does nothing.
  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setGeometry(kOkButtonGeometry);
  OKButton->setDefault(true);
  OKButton->hide();
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

TcwHyperLink* TAboutBox::createLink(const char* name, QPoint topLeft, const QString& caption) {
  auto* link = new TcwHyperLink(Panel1);
  link->setObjectName(QLatin1String(name));
  link->move(topLeft);
  link->setCaption(caption);
  link->setUrl(QUrl(QString::fromUtf8(build_texts::kVendorSiteAddress)));
  return link;
}

void TAboutBox::SpeedButton1Click() { close(); }

// The box has no cancel button: Escape does not close it.
void TAboutBox::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Cancel)) return;
  QDialog::keyPressEvent(event);
}

// Centred on the whole desktop the first time only. A hidden window keeps its
// place and size, so every later showing is where the user left it.
void TAboutBox::showEvent(QShowEvent* event) {
  if (!event->spontaneous() && !centred_) {
    centreOnDesktop(*this);
    centred_ = true;
  }
  QDialog::showEvent(event);  // placed already: no centring over the main window
}

}  // namespace kestrova::ui
