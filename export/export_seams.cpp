/*
 * Guards one shared set of seams with a mutex, so a reader's copy is never half changed.
 */
#include "export/export_seams.h"

#include <mutex>
#include <utility>

namespace kestrova {
namespace {

std::mutex seamsMutex;
ExportSeams seamsInUse;

}  // namespace

ExportSeams exportSeams() {
  const std::lock_guard lock(seamsMutex);
  return seamsInUse;
}

void setExportSeams(ExportSeams seams) {
  const std::lock_guard lock(seamsMutex);
  seamsInUse = std::move(seams);
}

namespace detail {

void reachedExportFileStep(ExportFileStep step) {
  void (*watcher)(ExportFileStep) = nullptr;
  {
    const std::lock_guard lock(seamsMutex);
    watcher = seamsInUse.fileStepWatcher;
  }
  // Called with the lock released, so a watcher may itself call exportSeams or setExportSeams
  // without deadlocking.
  if (watcher != nullptr) watcher(step);
}

}  // namespace detail
}  // namespace kestrova
