// The baseline for the start-up time: the least a window with text pays, a
// Qt Widgets window of the program's size showing one Chinese label in the
// program's font, started and measured the same way as the program.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "ui/widgets/window_font.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Bare Qt window"));
  auto* label = new QLabel(QStringLiteral("数量："), &window);
  label->setFont(kestrova::ui::windowFont());
  (new QVBoxLayout(&window))->addWidget(label);
  window.resize(644, 511);
  window.show();
  return QApplication::exec();
}
