#include "ui/background/off_gui_thread.h"

#include <QEventLoop>

#include <exception>
#include <thread>

namespace kestrova::ui {

void runOffGuiThread(const std::function<void()>& work) {
  std::exception_ptr failure;
  QEventLoop waiting;
  std::thread worker([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    // Queued, so it also ends a wait that has not started yet.
    QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
  });
  waiting.exec(QEventLoop::ExcludeUserInputEvents);
  // The wait also ends when the application quits: the work still ends first.
  worker.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace kestrova::ui
