// A panel framed the way the windows' panels are: a lowered outer bevel
// and a raised inner bevel, one pixel each, so its contents start two pixels
// in from each edge. It can show a caption centred in it.
#pragma once

#include <QString>
#include <QWidget>

namespace kestrova::ui {

class BevelPanel : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kBevelWidth = 2;

  explicit BevelPanel(QWidget* parent = nullptr);

  QString caption() const { return caption_; }
  void setCaption(const QString& caption);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString caption_;
};

}  // namespace kestrova::ui
