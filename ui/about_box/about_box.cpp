#include "ui/about_box/about_box.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "kestrova/build_texts.h"
#include "ui/about_box/hyperlink_label.h"
#include "ui/pictures/glyph.h"
#include "ui/widgets/bevel_panel.h"
#include "ui/widgets/object_names.h"
#include "ui/widgets/window_font.h"
#include "ui/windowing/desktop_placement.h"
#include "ui/windowing/dialog_modality.h"
#include "ui/windowing/frame_margins.h"

namespace kestrova::ui {
namespace {

const QRect kPanelGeometry{8, 8, 281, 177};
const QRect kLogoGeometry{8, 8, 130, 60};
const QPoint kProductNamePosition{152, 24};
const QRect kCloseButtonGeometry{224, 120, 33, 33};
const QRect kOkButtonGeometry{111, 196, 75, 25};

QString qqCaption(const char* number) { return QStringLiteral("QQ:") + QString::fromUtf8(number); }

}  // namespace

AboutBox::AboutBox(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setObjectName(QLatin1String(names::kAboutBox));
  setWindowTitle(QStringLiteral("关于本软件"));
  setWindowIcon(QIcon(QStringLiteral(":/resources/kestrova.ico")));
  setFont(windowFont());
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  makeModalToItsWindow(*this);
  createControls();
  resize(kDesignOuterSize);  // until the first showing knows the frame
}

// Every control keeps the place it was given: a larger box shows more empty
// window, nothing moves or stretches.
void AboutBox::createControls() {
  frame_ = new BevelPanel(this);
  frame_->setObjectName(QLatin1String(names::kAboutPanel));
  frame_->setGeometry(kPanelGeometry);

  // The logo at its own size, centred in its place; nothing when it does
  // not decode.
  auto* logo = new QLabel(frame_);
  logo->setObjectName(QLatin1String(names::kProgramIcon));
  logo->setGeometry(kLogoGeometry);
  logo->setAlignment(Qt::AlignCenter);
  logo->setPixmap(QPixmap(QStringLiteral(":/resources/logo.jpg")));

  auto* vendorName = new QLabel(QString::fromUtf8(build_texts::kVendorNameLine), frame_);
  vendorName->setObjectName(QLatin1String(names::kProductName));
  vendorName->move(kProductNamePosition);
  vendorName->adjustSize();

  auto* closeButton = new QToolButton(frame_);
  closeButton->setObjectName(QLatin1String(names::kCloseButton));
  closeButton->setGeometry(kCloseButtonGeometry);
  closeButton->setAutoRaise(true);
  closeButton->setFocusPolicy(Qt::NoFocus);
  closeButton->setIcon(QIcon(loadGlyph(QStringLiteral(":/resources/close.bmp"))));
  closeButton->setIconSize(QSize(32, 32));
  connect(closeButton, &QToolButton::clicked, this, &QWidget::close);

  // Whatever a link's caption shows, every link opens the vendor's site.
  createLink(names::kVendorAddressLink, {8, 92}, QString::fromUtf8(build_texts::kVendorLinkAddress1));
  createLink(names::kVendorSecondAddressLink, {8, 72}, QString::fromUtf8(build_texts::kVendorLinkAddress2));
  createLink(names::kVendorQqLink, {168, 50}, qqCaption(build_texts::kVendorQq1));
  createLink(names::kVendorMainAddressLink, {8, 114}, QString::fromUtf8(build_texts::kVendorMainAddress));
  createLink(names::kVendorSecondQqLink, {168, 74}, qqCaption(build_texts::kVendorQq2));

  // The box's default button, kept hidden: a hidden default button never
  // acts, so Enter does nothing.
  auto* okButton = new QPushButton(QStringLiteral("OK"), this);
  okButton->setObjectName(QLatin1String(names::kOkButton));
  okButton->setGeometry(kOkButtonGeometry);
  okButton->setDefault(true);
  okButton->hide();
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutBox::createLink(const char* name, QPoint topLeft, const QString& caption) {
  auto* link = new HyperlinkLabel(frame_);
  link->setObjectName(QLatin1String(name));
  link->move(topLeft);
  link->setCaption(caption);
  link->setUrl(QUrl(QString::fromUtf8(build_texts::kVendorSiteAddress)));
}

// The box has no cancel button: Escape does not close it.
void AboutBox::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Cancel)) return;
  QDialog::keyPressEvent(event);
}

// Sized by its outer size and centred on the whole desktop the first time
// only: before it maps when the frame is known, else once the window
// manager has told it. A hidden window keeps its place and size, so every
// later showing is where the user left it.
void AboutBox::showEvent(QShowEvent* event) {
  if (!event->spontaneous() && !centred_) {
    afterFrameIsKnown(*this, [this] {
      resizeOuter(*this, kDesignOuterSize);
      centreOnDesktop(*this);
    });
    centred_ = true;
  }
  QDialog::showEvent(event);  // over the main window only while not placed yet
}

}  // namespace kestrova::ui
