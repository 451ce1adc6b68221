// A label drawn as a link: its caption in bold underlined type, blue, red
// while the pointer is over it. A press of the left button opens its address
// at once (not on the release, and a double click opens it once); from then
// on its colour is fuchsia for as long as it lives. It sizes itself to its
// caption and takes neither the keyboard focus nor other buttons. Its
// address goes to QDesktopServices::openUrl, whose URL handlers are where
// tests watch it.
#pragma once

#include <QColor>
#include <QString>
#include <QUrl>
#include <QWidget>

namespace kestrova::ui {

class HyperlinkLabel : public QWidget {
  Q_OBJECT

 public:
  static inline const QColor kLinkColour{0, 0, 255};
  static inline const QColor kHoverColour{255, 0, 0};
  static inline const QColor kVisitedColour{255, 0, 255};

  explicit HyperlinkLabel(QWidget* parent = nullptr);

  QString caption() const { return caption_; }
  void setCaption(const QString& caption);
  QUrl url() const { return url_; }
  void setUrl(const QUrl& url) { url_ = url; }

  // Blue at first, fuchsia once the link has been used.
  QColor normalColour() const { return normalColour_; }
  // The colour the caption is drawn in now.
  QColor textColour() const { return hovered_ ? kHoverColour : normalColour_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void fitToCaption();
  void open();

  QString caption_;
  QUrl url_;
  QColor normalColour_ = kLinkColour;
  bool hovered_ = false;
};

}  // namespace kestrova::ui
