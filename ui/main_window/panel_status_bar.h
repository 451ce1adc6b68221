// A status bar of panels side by side, each beginning where the one before it
// ends: fixed-width panels, and one that takes the rest of the bar, to its
// right end. The size grip lies over the end of the last panel.
#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class QHBoxLayout;
class QLabel;
class QSizeGrip;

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

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QHBoxLayout* layout_;
  QSizeGrip* sizeGrip_;
  std::vector<QLabel*> panels_;
};

}  // namespace kestrova::ui
