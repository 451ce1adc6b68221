/*
 * Makes an empty file under a unique name, keeps only its path and unlinks it on destruction.
 */
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "cli/scratch_file.h"
#include "export/export_error.h"

namespace kestrova::cli {

namespace fs = std::filesystem;

ScratchFile::ScratchFile() {
  std::error_code error;
  const fs::path folder = fs::temp_directory_path(error);
  if (error) throw ExportError(error.value());
  // mkstemp makes the file for its owner alone (mode 0600).
  std::string name = (folder / "kestrova-XXXXXX").string();
  // Replaces the X's in name with the characters chosen, so path_ can be set only afterwards.
  const int fd = ::mkstemp(name.data());
  if (fd < 0) throw ExportError(errno);
  ::close(fd);
  path_ = name;
}

ScratchFile::~ScratchFile() { ::unlink(path_.c_str()); }

}  // namespace kestrova::cli
