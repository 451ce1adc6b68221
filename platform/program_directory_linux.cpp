// The folder of the running program on Linux, from the kernel's link to it.
#include <system_error>

#include "platform/program_directory.h"

namespace kestrova {

std::filesystem::path programDirectory() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : self.parent_path();
}

}  // namespace kestrova
