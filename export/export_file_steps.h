// The points of an export file write that its tests stop or kill the writer
// at, to see what an interrupted export leaves on disk. Nothing of the
// program sets a watcher: without one each step costs a test of a pointer.
#pragma once

namespace kestrova {

enum class ExportFileStep {
  TemporaryWritten,  // the whole content is in the temporary file, not yet in the target's place
  InPlaceOpened,     // the target is open to be written where it is, nothing written yet
  InPlaceWritten,    // the content is over the old bytes, the file not yet cut to its length
};

// Called by the writer at each step, on the writing thread; null for none.
using ExportFileStepWatcher = void (*)(ExportFileStep);
void setExportFileStepWatcher(ExportFileStepWatcher watcher);

// Makes the writer act as on a file system that refuses unnamed files
// (Linux's O_TMPFILE), so that the way it takes there can be tested here.
void setUnnamedTemporaryFilesRefused(bool refused);

namespace detail {
void reachedExportFileStep(ExportFileStep step);
bool unnamedTemporaryFilesRefused();
}  // namespace detail

}  // namespace kestrova
