/*
 * Holds one job in job_ from run() until it ends or the runner goes; that pointer is also the busy
 * flag. Either ending signal goes through end(), which frees the runner before the result is
 * passed on.
 */
#include "ui/commands/command_runner.h"

#include <QAction>
#include <QWidget>

#include <utility>

#include "ui/commands/command_job.h"

namespace kestrova::ui {

CommandRunner::CommandRunner(QObject* parent) : QObject(parent) {}

CommandRunner::~CommandRunner() {
  // Disconnected first, so nothing emitted during deletion calls back into a runner being
  // destroyed.
  if (job_ != nullptr) job_->disconnect(this);
  delete std::exchange(job_, nullptr);
}

void CommandRunner::addExclusiveControl(QWidget* control) { exclusiveControls_.append(control); }
void CommandRunner::addExclusiveControl(QAction* control) { exclusiveControls_.append(control); }

bool CommandRunner::run(std::function<void()> work) { return run(CommandJob::instant(std::move(work))); }

bool CommandRunner::run(std::unique_ptr<CommandJob> job) {
  if (job_ != nullptr || !job) return false;
  job_ = job.release();
  job_->setParent(this);
  connect(job_, &CommandJob::progress, this, &CommandRunner::progress);
  connect(job_, &CommandJob::finished, this, [this] {
    end();
    emit finished();
  });
  connect(job_, &CommandJob::failed, this, [this](const QString& message) {
    end();
    emit failed(message);
  });
  setControlsEnabled(false);
  emit busyChanged(true);
  // Comes last because the job may end in here, and a handler may already have started the next
  // one in job_.
  job_->begin();  // may end the job already
  return true;
}

void CommandRunner::cancel() {
  if (job_ != nullptr) job_->cancel();
}

void CommandRunner::setControlsEnabled(bool enabled) {
  if (!enabled) wasEnabled_.clear();
  for (qsizetype i = 0; i < exclusiveControls_.size(); ++i) {
    QObject* control = exclusiveControls_[i];
    // A destroyed control still takes an entry, which keeps both lists' indexes aligned.
    if (!enabled) wasEnabled_.append(control != nullptr && control->property("enabled").toBool());
    if (control != nullptr) control->setProperty("enabled", enabled && wasEnabled_.value(i));
  }
}

void CommandRunner::end() {
  CommandJob* job = std::exchange(job_, nullptr);
  job->disconnect(this);
  // Not deleted directly: the job is still emitting the signal that led here.
  job->deleteLater();
  setControlsEnabled(true);
  emit busyChanged(false);
}

}  // namespace kestrova::ui
