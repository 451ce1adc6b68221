// The export file writer on Windows.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <utility>

#include "export_file.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(DWORD error) { throw ExportError(static_cast<int>(error)); }
[[noreturn]] void failWithLastError() { fail(::GetLastError()); }

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }

  HANDLE get() const { return handle_; }
  void close() {
    if (!::CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE))) failWithLastError();
  }

 private:
  HANDLE handle_;
};

// A new file in the target's folder; removed again unless it has replaced
// the target.
class TemporaryFile {
 public:
  explicit TemporaryFile(const fs::path& folder) {
    wchar_t name[MAX_PATH];
    if (::GetTempFileNameW(folder.c_str(), L"kes", 0, name) == 0) failWithLastError();
    path_ = name;
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (!path_.empty()) ::DeleteFileW(path_.c_str());
  }

  // Others may read the file while it is written, but not write it.
  void write(std::string_view bytes) {
    FileHandle file(::CreateFileW(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) failWithLastError();
    while (!bytes.empty()) {
      const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
      DWORD written = 0;
      if (!::WriteFile(file.get(), bytes.data(), chunk, &written, nullptr)) failWithLastError();
      bytes.remove_prefix(written);
    }
    if (!::FlushFileBuffers(file.get())) failWithLastError();
    file.close();
  }

  // ReplaceFileW keeps the old file's attributes and security; a new file
  // keeps what the folder gives it.
  void commitAs(const fs::path& target, bool replacing) {
    const BOOL moved =
        replacing ? ::ReplaceFileW(target.c_str(), path_.c_str(), nullptr,
                                   REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                  : ::MoveFileExW(path_.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
    if (!moved) failWithLastError();
    path_.clear();
  }

 private:
  fs::path path_;
};

}  // namespace

void writeExportFile(const fs::path& path, std::string_view bytes) {
  // Through a symbolic link, the file it points to is replaced and the link kept.
  std::error_code error;
  const fs::path target = fs::weakly_canonical(path, error);
  if (error) throw ExportError(error.value());
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
    fail(ERROR_ACCESS_DENIED);
  }
  TemporaryFile temporary(target.parent_path());
  temporary.write(bytes);
  temporary.commitAs(target, exists);
}

}  // namespace kestrova
