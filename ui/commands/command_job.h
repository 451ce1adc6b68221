// One command of the main window as an asynchronous job, run by the
// CommandRunner (command_runner.h).
//
// The contract a job keeps:
// - start() begins the work and returns at once; the rest comes from the
//   event loop (script answers, a QFutureWatcher, a dialog's finished()).
//   No job waits in a local event loop.
// - The job ends exactly once, with finished() or failed(message): from the
//   event loop or already inside start(). What start() throws fails the job
//   with the message the error display shows for it. After its end a job
//   emits nothing more.
// - progress(text) may come any number of times before the end; the window
//   shows it in its status bar.
// - cancel() asks the job to end early because the window is closing. A job
//   ends as soon as it can without losing anything (a dialog is rejected, a
//   read stops at its next step; a file being written is finished), and it
//   still ends with finished() or failed(). A job that cannot stop at once
//   may ignore the request: the window waits for its end.
// - Work on another thread owns its data or reads only what the window
//   cannot change while a job runs (the result list); a job's destructor
//   waits for such work, so that nothing runs on after the window.
#pragma once

#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <memory>

namespace kestrova::ui {

class CommandJob : public QObject {
  Q_OBJECT

 public:
  explicit CommandJob(QObject* parent = nullptr) : QObject(parent) {}

  // Runs start(); what it throws fails the job.
  void begin() noexcept;
  virtual void cancel() {}

  bool hasEnded() const { return ended_; }

  // A job whose whole work is `work`, done inside start(): a command that
  // ends at once still takes its turn in the runner.
  static std::unique_ptr<CommandJob> instant(std::function<void()> work);

 signals:
  void progress(const QString& text);
  void finished();
  void failed(const QString& message);

 protected:
  virtual void start() = 0;

  // End the job; the first call counts, later ones do nothing.
  void finish();
  void fail(const QString& message);
  // Fails with the message of what `failure` holds, worded as the handler
  // guard words a thrown failure.
  void fail(const std::exception_ptr& failure);

 private:
  bool ended_ = false;
};

}  // namespace kestrova::ui
