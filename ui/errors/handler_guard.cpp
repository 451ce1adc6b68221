#include "ui/errors/handler_guard.h"

#include <QString>

#include <exception>
#include <new>

#include "ui/errors/error_display.h"

namespace kestrova::ui {

void runGuarded(const std::function<void()>& handler) noexcept {
  try {
    handler();
  } catch (const std::bad_alloc&) {
    showError(QStringLiteral("Out of memory"));
  } catch (const std::exception& error) {
    showError(QString::fromUtf8(error.what()));
  } catch (...) {
    showError(QStringLiteral("Unknown error"));
  }
}

}  // namespace kestrova::ui
