#include "export/workbook/workbook_writer_loader.h"

#include <filesystem>
#include <mutex>
#include <string>

#include "export/export_seams.h"
#include "export/workbook/loaded_module.h"
#include "platform/program_directory.h"

// Set by the build: the plugin's file name, and its folder relative to the
// program's.
#ifndef KESTROVA_WORKBOOK_WRITER_FILE
#error "KESTROVA_WORKBOOK_WRITER_FILE must name the workbook writer plugin's file"
#endif
#ifndef KESTROVA_WORKBOOK_WRITER_DIR
#error "KESTROVA_WORKBOOK_WRITER_DIR must give the plugin's folder relative to the program"
#endif

namespace kestrova {
namespace {

namespace fs = std::filesystem;

// The plugin once loaded and the folder it came from; the exports of the
// window run off its thread.
struct LoadedWriter {
  std::mutex mutex;
  const KestrovaWorkbookWriter* writer = nullptr;
  fs::path folder;
};

LoadedWriter& loaded() {
  static LoadedWriter instance;
  return instance;
}

const KestrovaWorkbookWriter& load(const fs::path& folder) {
  const fs::path file = folder / KESTROVA_WORKBOOK_WRITER_FILE;
  std::error_code unknown;
  if (!fs::exists(file, unknown)) {
    throw WorkbookWriterUnavailable(std::string("The workbook writer is not installed (") +
                                    KESTROVA_WORKBOOK_WRITER_FILE + " is missing); reinstall Kestrova");
  }
  try {
    const auto entry = reinterpret_cast<KestrovaWorkbookWriterEntry>(
        loadModuleFunction(file, KESTROVA_WORKBOOK_WRITER_ENTRY));
    const KestrovaWorkbookWriter* writer = entry != nullptr ? entry() : nullptr;
    if (writer == nullptr) {
      throw ModuleLoadError(std::string(KESTROVA_WORKBOOK_WRITER_FILE) +
                            " is no workbook writer of this version of Kestrova");
    }
    return *writer;
  } catch (const ModuleLoadError& error) {
    throw WorkbookWriterUnavailable(std::string("The workbook writer could not be loaded: ") + error.what() +
                                    "; reinstall Kestrova");
  }
}

}  // namespace

const KestrovaWorkbookWriter& workbookWriter() {
  const fs::path chosen = exportSeams().workbookWriterFolder;
  const fs::path folder =
      (chosen.empty() ? programDirectory() / KESTROVA_WORKBOOK_WRITER_DIR : chosen).lexically_normal();
  LoadedWriter& state = loaded();
  const std::lock_guard lock(state.mutex);
  if (state.writer == nullptr || state.folder != folder) {
    state.writer = nullptr;
    state.writer = &load(folder);
    state.folder = folder;
  }
  return *state.writer;
}

}  // namespace kestrova
