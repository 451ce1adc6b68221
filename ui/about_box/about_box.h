// The About box: the vendor's logo, name line and links, and a close button.
// One box serves the whole run: created hidden, shown modally by the main
// window, hidden again when closed, so its place, its size and the colours
// of its used links last until the program ends. Enter and Escape do
// nothing in it; the close button, the title bar's close button, the system
// menu and Alt+F4 close it.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QSize>

namespace kestrova::ui {

class BevelPanel;
class HyperlinkLabel;

class AboutBox : public QDialog {
  Q_OBJECT

 public:
  // The outer size, frame included, before the user changes it.
  static constexpr QSize kDesignOuterSize{306, 219};

  explicit AboutBox(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void createControls();
  void createLink(const char* name, QPoint topLeft, const QString& caption);

  bool centred_ = false;  // at the first showing
  BevelPanel* frame_ = nullptr;  // holds every control but the hidden OK button
};

}  // namespace kestrova::ui
