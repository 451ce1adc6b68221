/*
 * Sorts a caught exception into a message by rethrowing it, both for runGuarded and for jobs
 * failing with an exception_ptr.
 */
#include "ui/errors/handler_guard.h"

#include <QString>

#include <exception>
#include <new>

#include "ui/errors/error_display.h"

namespace kestrova::ui {

QString failureMessage(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::bad_alloc&) {
    // Must precede std::exception, its base, or what() would be shown instead.
    return QStringLiteral("Out of memory");
  } catch (const std::exception& error) {
    return QString::fromUtf8(error.what());
  } catch (...) {
    return QStringLiteral("Unknown error");
  }
}

void runGuarded(const std::function<void()>& handler) noexcept {
  try {
    handler();
  } catch (...) {
    showError(failureMessage(std::current_exception()));
  }
}

}  // namespace kestrova::ui
