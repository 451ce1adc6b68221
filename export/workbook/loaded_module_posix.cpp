// Modules on POSIX systems, through the dynamic loader.
#include <dlfcn.h>

#include "export/workbook/loaded_module.h"

namespace kestrova {

ModuleFunction loadModuleFunction(const std::filesystem::path& file, const char* name) {
  // Its symbols stay its own: nothing else of the program binds to them.
  void* module = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    const char* reason = ::dlerror();
    throw ModuleLoadError(reason != nullptr ? reason : file.string() + ": cannot be loaded");
  }
  return reinterpret_cast<ModuleFunction>(::dlsym(module, name));
}

}  // namespace kestrova
