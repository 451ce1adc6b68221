// The export file writer on POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <random>
#include <utility>

#include "export/export_file.h"
#include "export/export_seams.h"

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

  // Fills the existing file `fd`, which `name` names, over its old bytes,
  // and cuts it to the new length only at the end. A writer that opens the
  // file by its name empties it as it opens it.
  void overwrite(int fd, const fs::path& name) const {
    detail::reachedExportFileStep(ExportFileStep::InPlaceOpened);
    writeTo(fd, name);
    detail::reachedExportFileStep(ExportFileStep::InPlaceWritten);
    if (!writer_ && ::ftruncate(fd, static_cast<off_t>(bytes_.size())) != 0) fail(errno);
  }

 private:
  std::string_view bytes_;
  const FileContentWriter* writer_ = nullptr;
};

// Gives `attempt` a hidden name in `folder` that nobody else uses, again
// while it answers EEXIST; its answer (0 or an errno) and the name taken.
template <class Attempt>
std::pair<int, fs::path> underFreeName(const fs::path& folder, Attempt attempt) {
  thread_local std::mt19937 random{std::random_device{}()};
  for (int attempts = 1;; ++attempts) {
    char name[32];
    std::snprintf(name, sizeof name, ".kestrova-%08x.tmp", static_cast<unsigned>(random()));
    const fs::path path = folder / name;
    const int error = attempt(path);
    if (error != EEXIST || attempts == 100) return {error, error == 0 ? path : fs::path()};
  }
}

// The file the content is written to before it takes the target's place.
// Where the file system allows (O_TMPFILE on Linux) it has no name until
// its content is complete, so a writer killed meanwhile leaves nothing
// behind; elsewhere it has a hidden name from the start, removed again
// unless it was renamed over its target.
class TemporaryFile {
 public:
  // `mode` is filtered by the umask, as for any new file. creationError()
  // tells whether the file could be made.
  TemporaryFile(const fs::path& folder, mode_t mode) : folder_(folder) {
    if (!openUnnamed(mode)) openNamed(mode);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }

  // 0 once the file exists, else the errno of its creation.
  int creationError() const { return error_; }
  int fd() const { return file_.get(); }
  // A name that opens the file, also while it has none in its folder.
  fs::path name() const { return path_.empty() ? procEntry() : path_; }

  // Makes the content durable, names the file if it has no name yet, then
  // puts it in the target's place.
  void commitAs(const fs::path& target) {
    if (::fsync(file_.get()) != 0) fail(errno);
    detail::reachedExportFileStep(ExportFileStep::TemporaryWritten);
    if (path_.empty()) giveName();
    file_.close();
    if (::rename(path_.c_str(), target.c_str()) != 0) fail(errno);
    path_.clear();
  }

 private:
  // False where the system or the file system has no unnamed files.
  bool openUnnamed([[maybe_unused]] mode_t mode) {
#ifdef O_TMPFILE
    if (exportSeams().unnamedTemporaryFilesRefused) return false;
    file_.reset(::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    if (file_.get() >= 0) return true;
    // EISDIR: a kernel that does not know O_TMPFILE.
    if (errno == EOPNOTSUPP || errno == EISDIR) return false;
    error_ = errno;
    return true;
#else
    return false;
#endif
  }

  void openNamed(mode_t mode) {
    const auto [error, path] = underFreeName(folder_, [&](const fs::path& name) {
      file_.reset(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
      return file_.get() >= 0 ? 0 : errno;
    });
    error_ = error;
    path_ = path;
  }

  // A link to the unnamed file under a hidden name: through its entry in
  // /proc, which needs no privilege, else through the descriptor itself.
  void giveName() {
    const fs::path entry = procEntry();
    const auto [error, path] = underFreeName(folder_, [&](const fs::path& name) {
      if (::linkat(AT_FDCWD, entry.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
#ifdef AT_EMPTY_PATH
      if (errno == ENOENT && ::linkat(file_.get(), "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
#endif
      return errno;
    });
    if (error != 0) fail(error);
    path_ = path;
  }

  // The file's entry in /proc, through which it is opened and linked.
  fs::path procEntry() const { return "/proc/self/fd/" + std::to_string(file_.get()); }

  fs::path folder_;
  fs::path path_;  // empty while the file has no name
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
// remove the device: written straight into.
void writeIntoDevice(const fs::path& path, const Content& content) {
  FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
  if (file.get() < 0) fail(errno);
  content.writeTo(file.get(), path);
  file.close();
}

// A regular file written where it is: the new content goes over the old
// bytes and the file is cut to its new length only at the end, so a write
// that is interrupted leaves the new content's start and the old one's rest,
// never an emptied file.
void overwriteInPlace(const fs::path& path, const Content& content) {
  FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
  if (file.get() < 0) fail(errno);
  content.overwrite(file.get(), path);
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
    overwriteInPlace(target, content);
    return;
  }
  if (error != 0) fail(error);
  if (old) keepOwnerAndMode(temporary.fd(), *old);
  content.writeTo(temporary.fd(), temporary.name());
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
    writeIntoDevice(path, content);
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
