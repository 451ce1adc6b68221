/*
 * Turns a job's outcome, a normal return or a throw, into one ending signal, with ended_ as the
 * latch that both endings share.
 */
#include "ui/commands/command_job.h"

#include <utility>

#include "ui/errors/handler_guard.h"

namespace kestrova::ui {
namespace {

class InstantJob : public CommandJob {
 public:
  explicit InstantJob(std::function<void()> work) : work_(std::move(work)) {}

 protected:
  void start() override {
    work_();
    // Skipped when work_ throws; begin() then fails the job instead.
    finish();
  }

 private:
  std::function<void()> work_;
};

}  // namespace

std::unique_ptr<CommandJob> CommandJob::instant(std::function<void()> work) {
  return std::make_unique<InstantJob>(std::move(work));
}

void CommandJob::begin() noexcept {
  try {
    start();
  } catch (...) {
    fail(std::current_exception());
  }
}

void CommandJob::finish() {
  // Set before emitting, so a handler that ends the job again emits nothing.
  if (std::exchange(ended_, true)) return;
  emit finished();
}

void CommandJob::fail(const QString& message) {
  if (std::exchange(ended_, true)) return;
  emit failed(message);
}

void CommandJob::fail(const std::exception_ptr& failure) { fail(failureMessage(failure)); }

}  // namespace kestrova::ui
