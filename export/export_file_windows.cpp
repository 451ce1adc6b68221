// The export file writer on Windows.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "export/export_file.h"
#include "export/export_seams.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;

// The number a write that stopped short is reported with, since the system
// sets no error then: the error table shows it as "Disk full".
constexpr DWORD kShortWrite = 101;

// The attributes a file may be given; the others belong to the file system.
constexpr DWORD kSettableAttributes = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN |
                                      FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_OFFLINE |
                                      FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_TEMPORARY;

[[noreturn]] void fail(DWORD error) { throw ExportError(static_cast<int>(error)); }
[[noreturn]] void failWithLastError() { fail(::GetLastError()); }

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  FileHandle(FileHandle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }

  HANDLE get() const { return handle_; }
  // A failed close may have lost written data, so it counts as a failure.
  void close() {
    if (!::CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE))) failWithLastError();
  }

 private:
  HANDLE handle_;
};

// Opens an existing file for writing. Others may read it meanwhile, but not
// write it; a file that another program holds open for writing, or without
// sharing, is refused with the sharing violation (32).
HANDLE openForWriting(const fs::path& path, DWORD disposition) {
  return ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

void writeAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr)) failWithLastError();
    if (written == 0) fail(kShortWrite);
    bytes.remove_prefix(written);
  }
}

// What an export file is filled with: bytes written through its handle, or a
// writer that opens the file by its name.
class Content {
 public:
  explicit Content(std::string_view bytes) : bytes_(bytes) {}
  explicit Content(const FileContentWriter& writer) : writer_(&writer) {}

  // Fills the file at `path`, opened as `disposition` says, and gives it
  // open, for whatever must follow on the same handle.
  FileHandle writeTo(const fs::path& path, DWORD disposition) const {
    FileHandle file(openForWriting(path, disposition));
    if (file.get() == INVALID_HANDLE_VALUE) failWithLastError();
    if (!writer_) {
      writeAll(file.get(), bytes_);
      return file;
    }
    // The writer opens the file anew, which this handle would not share.
    file.close();
    (*writer_)(path);
    FileHandle written(openForWriting(path, OPEN_EXISTING));
    if (written.get() == INVALID_HANDLE_VALUE) failWithLastError();
    return written;
  }

  // Fills the existing file at `path` over its old bytes and cuts it to the
  // new length only at the end, so a write that is interrupted leaves the
  // new content's start and the old one's rest, never an emptied file. A
  // writer that opens the file by its name empties it as it opens it.
  void overwrite(const fs::path& path) const {
    if (writer_) {
      writeTo(path, TRUNCATE_EXISTING).close();
      return;
    }
    FileHandle file(openForWriting(path, OPEN_EXISTING));
    if (file.get() == INVALID_HANDLE_VALUE) failWithLastError();
    detail::reachedExportFileStep(ExportFileStep::InPlaceOpened);
    writeAll(file.get(), bytes_);
    detail::reachedExportFileStep(ExportFileStep::InPlaceWritten);
    if (!::SetEndOfFile(file.get())) failWithLastError();
    file.close();
  }

 private:
  std::string_view bytes_;
  const FileContentWriter* writer_ = nullptr;
};

// The existing target written where it is: for a folder in which no new
// file may be made while the file itself may be written.
void overwriteInPlace(const fs::path& target, const Content& content) {
  content.overwrite(target);
}

// A new, empty file in the target's folder; removed again unless it has
// replaced the target.
class TemporaryFile {
 public:
  explicit TemporaryFile(const fs::path& folder) {
    wchar_t name[MAX_PATH];
    if (::GetTempFileNameW(folder.c_str(), L"kes", 0, name) != 0) {
      path_ = name;
    } else {
      error_ = ::GetLastError();
    }
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (!path_.empty()) ::DeleteFileW(path_.c_str());
  }

  // 0 once the file exists, else why it could not be made.
  DWORD creationError() const { return error_; }

  // Writes the content through to the disk, then gives the file `attributes`
  // (the replaced file's; 0 keeps those of a new file), so that it takes the
  // target's place complete.
  void write(const Content& content, DWORD attributes) {
    FileHandle file = content.writeTo(path_, TRUNCATE_EXISTING);
    if (!::FlushFileBuffers(file.get())) failWithLastError();
    detail::reachedExportFileStep(ExportFileStep::TemporaryWritten);
    file.close();
    if (attributes != 0 && !::SetFileAttributesW(path_.c_str(), attributes)) failWithLastError();
  }

  // ReplaceFileW keeps the replaced file's identity: its creation time and
  // its security; a new file gets what the folder gives it.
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
  DWORD error_ = 0;
};

// The file that `path` names: through a symbolic link, the file it points to
// is replaced and the link kept.
fs::path fileLinkedTo(const fs::path& path) {
  std::error_code error;
  const fs::path target = fs::weakly_canonical(path, error);
  if (error) fail(static_cast<DWORD>(error.value()));
  return target;
}

// Windows makes the full path of a device name, in any folder, "\\.\CON".
bool isDeviceName(const fs::path& path) {
  const DWORD length = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (length == 0) return false;
  std::wstring full(length, L'\0');
  full.resize(::GetFullPathNameW(path.c_str(), length, full.data(), nullptr));
  return std::wstring_view(full).starts_with(LR"(\\.\)");
}

void writeFile(const fs::path& path, const Content& content) {
  // A ':' would make the name a hidden stream of another file on NTFS.
  if (path.filename().wstring().find(L':') != std::wstring::npos) fail(ERROR_INVALID_NAME);
  // A name Windows keeps for a device (CON, NUL, COM1, ...) is no file.
  if (isDeviceName(path)) fail(ERROR_INVALID_NAME);
  const fs::path target = fileLinkedTo(path);
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (!exists && ::GetLastError() != ERROR_FILE_NOT_FOUND) failWithLastError();
  if (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
    fail(ERROR_ACCESS_DENIED);
  }
  if (exists) {
    // Refused now, as an in-place write would be, rather than after the
    // whole content has been written beside it.
    FileHandle probe(openForWriting(target, OPEN_EXISTING));
    if (probe.get() == INVALID_HANDLE_VALUE) failWithLastError();
  }

  TemporaryFile temporary(target.parent_path());
  if (temporary.creationError() == ERROR_ACCESS_DENIED && exists) {
    overwriteInPlace(target, content);
    return;
  }
  if (temporary.creationError() != 0) fail(temporary.creationError());
  const DWORD keptAttributes = attributes & kSettableAttributes;
  temporary.write(content, !exists ? 0 : keptAttributes != 0 ? keptAttributes : FILE_ATTRIBUTE_NORMAL);
  temporary.commitAs(target, exists);
}

}  // namespace

void writeExportFile(const fs::path& path, std::string_view bytes) { writeFile(path, Content(bytes)); }

void writeExportFile(const fs::path& path, const FileContentWriter& write) { writeFile(path, Content(write)); }

}  // namespace kestrova
