// Kestrova: the application object, the main window and the About box, and
// the event loop until the main window is closed.
#include <QApplication>

#include "about_box.h"
#include "first_frame_report.h"
#include "application.h"
#include "main_window.h"
#include "qt_translations.h"
#include "show_request.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  kestrova::ui::setUpApplication();
  kestrova::ui::installQtTranslations(application);

  kestrova::ui::MainWindow window;

  // Created hidden after the main window and destroyed before it.
  kestrova::ui::AboutBox aboutBox(&window);
  window.setAboutBox(&aboutBox);

  kestrova::ui::reportFirstFrame(window);
  window.showAtStart(kestrova::ui::processShowRequest());
  return QApplication::exec();
}
