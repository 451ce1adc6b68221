// Kestrova: the application object, the main window and the About box, and
// the event loop until the main window is closed.
#include <QApplication>

#include "ui/about_box/about_box.h"
#include "ui/common/application.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/show_request.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  kestrova::ui::setUpApplication();

  kestrova::ui::MainWindow window;

  // Created hidden after the main window and destroyed before it.
  kestrova::ui::AboutBox aboutBox(&window);
  window.setAboutBox(&aboutBox);

  window.showAtStart(kestrova::ui::processShowRequest());
  return QApplication::exec();
}
