// A status bar of panels side by side, each beginning where the one before it
// ends: fixed-width panels, and one that takes the rest of the bar up to the
// size grip at its right end.
#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class QHBoxLayout;
class QLabel;

namespace kestrova::ui {

class PanelStatusBar : public QWidget {
  Q_OBJECT

 public:
  explicit PanelStatusBar(QWidget* parent = nullptr);

  static constexpr int kRestOfBar = -1;

  // Adds a panel to the right of the others, `width` pixels wide or, with
  // kRestOfBar, as wide as the bar leaves it.
  void addPanel(int width, Qt::Alignment alignment, const QString& text = {});
  void setPanelText(int index, const QString& text);
  QString panelText(int index) const;
  // Where panel `index` lies in the bar, for layout checks.
  QRect panelGeometry(int index) const;

 private:
  QHBoxLayout* layout_;
  std::vector<QLabel*> panels_;
};

}  // namespace kestrova::ui
