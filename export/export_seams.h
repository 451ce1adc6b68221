// The export module's seams for its tests, all in one place: where an export
// file's write stands (so that a test can kill the writer there and see what
// is left on disk), a file system without unnamed files, and the folder the
// workbook writer plugin is loaded from. The programs never change them; the
// defaults are how they work.
#pragma once

#include <filesystem>

namespace kestrova {

enum class ExportFileStep {
  TemporaryWritten,  // the whole content is in the temporary file, not yet in the target's place
  InPlaceOpened,     // the target is open to be written where it is, nothing written yet
  InPlaceWritten,    // the content is over the old bytes, the file not yet cut to its length
};

struct ExportSeams {
  // Called by the writer at each step, on the writing thread; null for none.
  void (*fileStepWatcher)(ExportFileStep) = nullptr;
  // The writer acts as on a file system that refuses unnamed files (Linux's
  // O_TMPFILE), so that the way it takes there can be tested anywhere.
  bool unnamedTemporaryFilesRefused = false;
  // Where the workbook writer plugin is looked for (a test's own folder is
  // not where a program looks); empty: beside the program, where the build
  // and the installation put it.
  std::filesystem::path workbookWriterFolder;
};

// The seams in use. Exports run off the GUI thread: both calls are safe
// from any thread, and an export sees the seams whole.
ExportSeams exportSeams();
// Puts `seams` in use from the next read on.
void setExportSeams(ExportSeams seams);

namespace detail {
// Tells the watcher, if a test set one, that the write reached `step`.
void reachedExportFileStep(ExportFileStep step);
}  // namespace detail

}  // namespace kestrova
