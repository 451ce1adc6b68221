/*
 * Holds two independent atomic test switches, which one thread may set while another is writing.
 */
#include "export/export_file_steps.h"

#include <atomic>

namespace kestrova {
namespace {

std::atomic<ExportFileStepWatcher> stepWatcher{nullptr};
std::atomic<bool> unnamedRefused{false};

}  // namespace

void setExportFileStepWatcher(ExportFileStepWatcher watcher) { stepWatcher = watcher; }
void setUnnamedTemporaryFilesRefused(bool refused) { unnamedRefused = refused; }

namespace detail {

void reachedExportFileStep(ExportFileStep step) {
  // Loaded once, so the pointer tested is the one called even if it is cleared meanwhile.
  if (const ExportFileStepWatcher watcher = stepWatcher) watcher(step);
}

bool unnamedTemporaryFilesRefused() { return unnamedRefused; }

}  // namespace detail
}  // namespace kestrova
