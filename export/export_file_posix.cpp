// The export file writer on POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>
#include <utility>

#include "export/export_file.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(int error) { throw ExportError(error); }

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }

  int get() const { return fd_; }
  void reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  // A failed close may have lost written data, so it counts as a failure.
  void close() {
    if (::close(std::exchange(fd_, -1)) != 0) fail(errno);
  }

 private:
  int fd_;
};

void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t chunk = std::min<std::size_t>(bytes.size(), 1 << 30);
    const ssize_t written = ::write(fd, bytes.data(), chunk);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) fail(written < 0 ? errno : EIO);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// What an export file is filled with: bytes written through its descriptor,
// or a writer that opens the file by its name.
class Content {
 public:
  explicit Content(std::string_view bytes) : bytes_(bytes) {}
  explicit Content(const FileContentWriter& writer) : writer_(&writer) {}

  // Fills the open file `fd`, which `name` names.
  void writeTo(int fd, const fs::path& name) const {
    if (writer_) {
      (*writer_)(name);
    } else {
      writeAll(fd, bytes_);
    }
  }

 private:
  std::string_view bytes_;
  const FileContentWriter* writer_ = nullptr;
};

// A new file in `folder` under a name nobody else uses; removed again unless
// it has been renamed over its target.
class TemporaryFile {
 public:
  // `mode` is filtered by the umask, as for any new file. creationError()
  // tells whether the file could be made.
  TemporaryFile(const fs::path& folder, mode_t mode) {
    thread_local std::mt19937 random{std::random_device{}()};
    for (int attempt = 1; file_.get() < 0; ++attempt) {
      char name[32];
      std::snprintf(name, sizeof name, ".kestrova-%08x.tmp", static_cast<unsigned>(random()));
      path_ = folder / name;
      file_.reset(::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
      if (file_.get() < 0 && (errno != EEXIST || attempt == 100)) {
        error_ = errno;
        path_.clear();
        return;
      }
    }
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }

  // 0 once the file exists, else the errno of its creation.
  int creationError() const { return error_; }
  int fd() const { return file_.get(); }
  const fs::path& path() const { return path_; }

  // Makes the content durable, then puts the file in the target's place.
  void commitAs(const fs::path& target) {
    if (::fsync(file_.get()) != 0) fail(errno);
    file_.close();
    if (::rename(path_.c_str(), target.c_str()) != 0) fail(errno);
    path_.clear();
  }

 private:
  fs::path path_;
  FileDescriptor file_;
  int error_ = 0;
};

// The replacement takes the old file's owner (where we may give it away, that
// is as root) and its permission bits.
void keepOwnerAndMode(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM) fail(errno);
  if (::fchmod(fd, old.st_mode & 07777) != 0) fail(errno);
}

// Best effort: the rename itself becomes durable with its folder.
void syncFolder(const fs::path& folder) {
  const FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

// A device or a pipe holds no content to keep, and renaming over it would
// remove the device: write straight into it. A regular file is emptied first.
void writeInPlace(const fs::path& path, const Content& content, int flags = 0) {
  FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CLOEXEC | flags));
  if (file.get() < 0) fail(errno);
  content.writeTo(file.get(), path);
  file.close();
}

void replaceRegularFile(const fs::path& target, const struct stat* old, const Content& content) {
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  // Never more open to others than the final file, even while being written.
  TemporaryFile temporary(folder, old ? old->st_mode & 0777 : 0666);
  const int error = temporary.creationError();
  if (old && (error == EACCES || error == EPERM)) {
    // A writable file in a folder that takes no new file: written where it
    // is, as it could always be.
    writeInPlace(target, content, O_TRUNC);
    return;
  }
  if (error != 0) fail(error);
  if (old) keepOwnerAndMode(temporary.fd(), *old);
  content.writeTo(temporary.fd(), temporary.path());
  temporary.commitAs(target);
  syncFolder(folder);
}

// The file that `path` names, through its symbolic links: the export
// replaces that file and keeps the links. A link to a file not there yet is
// followed too, so the file is made where the link points, rather than the
// link itself being replaced by a file.
fs::path fileLinkedTo(fs::path path) {
  std::error_code error;
  for (int links = 0; fs::is_symlink(fs::symlink_status(path, error)); ++links) {
    if (links == 40) fail(ELOOP);  // as the kernel gives up on a loop
    const fs::path next = fs::read_symlink(path, error);
    if (error) fail(error.value());
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  if (error && error != std::errc::no_such_file_or_directory) fail(error.value());
  const fs::path target = fs::weakly_canonical(path, error);
  if (error) fail(error.value());
  return target;
}

void writeFile(const fs::path& path, const Content& content) {
  struct stat old {};
  const bool exists = ::stat(path.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) fail(errno);
  if (exists && S_ISDIR(old.st_mode)) fail(EISDIR);
  if (exists && !S_ISREG(old.st_mode)) {
    writeInPlace(path, content);
    return;
  }
  // A file whose permission bits grant no write stays as it is, even for root,
  // whom the kernel would let replace it.
  if (exists && (old.st_mode & 0222) == 0) fail(EACCES);
  if (exists && ::access(path.c_str(), W_OK) != 0) fail(errno);
  replaceRegularFile(fileLinkedTo(path), exists ? &old : nullptr, content);
}

}  // namespace

void writeExportFile(const fs::path& path, std::string_view bytes) { writeFile(path, Content(bytes)); }

void writeExportFile(const fs::path& path, const FileContentWriter& write) { writeFile(path, Content(write)); }

}  // namespace kestrova
