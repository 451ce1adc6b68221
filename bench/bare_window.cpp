// The baseline for the start-up time: a bare Qt Widgets window, started the
// same way as the program.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Bare Qt window"));
  window.resize(644, 511);
  window.show();
  return QApplication::exec();
}
