// Runs the main window's commands one at a time, each as a CommandJob
// (command_job.h, which states what a job promises).
//
// While a job runs the runner is busy: the controls registered as exclusive
// are disabled (and given back their earlier state at the end), and run()
// refuses a second job, so no command can start inside another. Everything
// else stays alive: the window paints and resizes, the tray icon and its
// menu answer, and the window can be closed (the window cancels the job and
// closes once it has ended).
//
// Signals, in this order at a job's end: busyChanged(false), then finished()
// or failed(message). A handler of either may start the next job. progress()
// passes on the job's own. A job that is still running when the runner goes
// is deleted with it (its destructor waits for its worker, if any).
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QWidget;

namespace kestrova::ui {

class CommandJob;

class CommandRunner : public QObject {
  Q_OBJECT

 public:
  explicit CommandRunner(QObject* parent = nullptr);
  ~CommandRunner() override;

  // A control that no command may be started from while another runs.
  void addExclusiveControl(QWidget* control);
  void addExclusiveControl(QAction* control);

  // Starts `job` and returns true, or returns false and drops the job when
  // another job runs.
  bool run(std::unique_ptr<CommandJob> job);
  // A command done at once, inside this call, through the same turn.
  bool run(std::function<void()> work);

  bool busy() const { return job_ != nullptr; }
  // Asks the running job, if any, to end early (command_job.h).
  void cancel();

 signals:
  void busyChanged(bool busy);
  void progress(const QString& text);
  void finished();
  void failed(const QString& message);

 private:
  void setControlsEnabled(bool enabled);
  void end();

  CommandJob* job_ = nullptr;  // a child while it runs
  QList<QPointer<QObject>> exclusiveControls_;
  QList<bool> wasEnabled_;  // the controls' states when the job began
};

}  // namespace kestrova::ui
