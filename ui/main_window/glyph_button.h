// A flat toolbar button (no border until the pointer is over it) that draws
// its glyph left of its caption, 4 pixels apart, the pair centred in the
// button; it never takes the keyboard focus.
#pragma once

#include <QToolButton>

namespace kestrova::ui {

class GlyphButton : public QToolButton {
  Q_OBJECT

 public:
  static constexpr int kGlyphCaptionGap = 4;

  explicit GlyphButton(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace kestrova::ui
