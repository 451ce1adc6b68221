// Kestrova: the application object, the main window, and the event loop
// until the main window is closed (by its user, or by a signal that asks the
// program to end).
#include <QApplication>

#include "app/application_setup.h"
#include "app/command_line.h"
#include "app/nothing_kept.h"
#include "app/qt_translations.h"
#include "app/self_check.h"
#include "app/termination_signals.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/show_request.h"

int main(int argc, char* argv[]) {
  if (const auto status = kestrova::app::answerInformationRequest(argc, argv)) return *status;
  if (kestrova::app::selfCheckRequested(argc, argv)) return kestrova::app::runSelfCheck(argc, argv);
  kestrova::app::catchTerminationSignals();
  kestrova::app::keepNothingBeyondTheRun();
  QApplication application(argc, argv);
  kestrova::app::setUpApplication();
  kestrova::app::installQtTranslations(application);

  kestrova::ui::MainWindow window;
  kestrova::app::closeOnTerminationSignal(window);
  window.showAtStart(kestrova::ui::processShowRequest());
  return QApplication::exec();
}
