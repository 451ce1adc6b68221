/*
 * Judges from the program's arguments whether the engine would refuse to start, and turns a
 * refusal into a text for the user.
 */
#include "ui/browser/browser_start_check.h"

#include <QCoreApplication>
#include <QStringList>

#include <vector>

#include "capture/engine_sandbox.h"

namespace kestrova::ui {

std::string browserStartProblem() {
  // The engine reads switches from the program's arguments too.
  const QStringList all = QCoreApplication::arguments();
  std::vector<std::string> arguments;
  // Starts at 1, since the first entry is the program's name.
  for (qsizetype i = 1; i < all.size(); ++i) arguments.push_back(all[i].toStdString());
  if (engineRefusesToStart(arguments)) {
    return "The embedded browser cannot run as root; start Kestrova as a normal user to sign in";
  }
  return {};
}

}  // namespace kestrova::ui
