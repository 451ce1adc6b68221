// A module (shared library) loaded by its file name for good, and a function
// it exports, with the system's own loader.
#pragma once

#include <filesystem>
#include <stdexcept>

namespace kestrova {

// The module could not be loaded; the text is the system's reason.
class ModuleLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Any function, until cast to its own type.
using ModuleFunction = void (*)();

// Loads the module at `file` (its own folder is searched for the libraries it
// needs on Windows) and gives the address of its exported function `name`,
// or null when it exports none of that name. The module is never unloaded.
// Throws ModuleLoadError when it cannot be loaded.
ModuleFunction loadModuleFunction(const std::filesystem::path& file, const char* name);

}  // namespace kestrova
