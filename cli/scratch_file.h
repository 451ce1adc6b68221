// A private temporary file for output that must be whole before it goes on,
// as a workbook must before it is copied to standard output.
#pragma once

#include <filesystem>

namespace kestrova::cli {

class ScratchFile {
 public:
  // An empty file in the system's temporary folder that only its owner may
  // read. Throws ExportError when it cannot be made.
  ScratchFile();
  // Removes the file.
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace kestrova::cli
