/*
 * Replaces a file so that a reader of the path finds either the old content or the new, and
 * supplies the system calls for it. replace_file() writes a temporary file beside the target,
 * flushes and closes it, renames it over the target and then flushes the folder. A failed step
 * leaves its reason in errno, where step_failed() reads it, so nothing that may change errno can
 * come between the two.
 */
#include "platform/store/file_ops.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "platform/files/files.hpp"

namespace kb {

FileOps::Read FileOps::read_all(const std::string& path, std::string& out) {
  FileRead read = read_file(path, kMaxSaveBytes);
  // A missing file leaves out untouched; otherwise out receives the content, or the error text
  // when the read was refused.
  if (read.missing) return Read::missing;
  const bool ok = read.error.empty();
  out = ok ? std::move(read.bytes) : std::move(read.error);
  return ok ? Read::ok : Read::refused;
}

int FileOps::create_new(const std::string& path) {
  // O_EXCL makes the call fail with EEXIST when the name is taken, which create_temp() relies on
  // to try another.
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
}

bool FileOps::write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 does not set errno, so without this a stale value would be
      // reported.
      if (n == 0) errno = EIO;
      return false;
    }
    // A write may take only part: of 10 bytes with 4 written, the next round starts at byte 4 with
    // 6 left.
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool FileOps::sync(int fd) {
  return ::fsync(fd) == 0;
}

bool FileOps::close(int fd) {
  return ::close(fd) == 0;
}

bool FileOps::rename(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool FileOps::sync_dir(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  // Closing may overwrite errno, and the caller needs the one from fsync().
  const int err = errno;
  ::close(fd);
  errno = err;
  return ok;
}

void FileOps::remove(const std::string& path) {
  ::unlink(path.c_str());
}

bool FileOps::make_dir(const std::string& path) {
  return ::mkdir(path.c_str(), 0755) == 0;
}

bool FileOps::list_dir(const std::string& dir, std::vector<std::string>& names) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return false;
  names.clear();
  while (const dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(d);
  return true;
}

// The returned descriptor holds the lock, so it must stay open for as long as the lock is needed.
int FileOps::try_lock(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  // flock, not fcntl: its locks belong to the open file, so that two stores of one process
  // exclude each other as two processes do.
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
  const int err = errno;
  ::close(fd);
  errno = err;
  return -1;
}

FileOps& posix_file_ops() {
  static FileOps ops;
  return ops;
}

namespace {

FileError step_failed(const std::string& step, const std::string& what) {
  return {step, errno, what + " failed: " + std::strerror(errno)};
}

constexpr std::string_view kTempMark = ".tmp-";

// A name of this process that no earlier call used; a stale file of the same name (a dead
// process of the same id) is passed over.
int create_temp(FileOps& ops, const std::string& path, std::string& temp) {
  static std::atomic<unsigned> count{0};
  for (int tries = 0; tries < 100; ++tries) {
    temp =
        path + std::string(kTempMark) + std::to_string(::getpid()) + "-" + std::to_string(count++);
    const int fd = ops.create_new(temp);
    // Only a taken name is worth another try; any other failure goes straight to the caller.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Writes a new temporary file, flushes it and renames it over path; an error, or nothing.
// A temporary file that was made and not renamed is removed.
std::optional<FileError> write_and_rename(FileOps& ops, const std::string& path,
                                          const std::string& bytes) {
  std::string temp;
  const int fd = create_temp(ops, path, temp);
  if (fd < 0) return step_failed("create", "creating " + temp);
  std::optional<FileError> error;
  if (!ops.write_all(fd, bytes.data(), bytes.size()))
    error = step_failed("write", "writing " + temp);
  else if (!ops.sync(fd))
    error = step_failed("flush", "flushing " + temp + " to disk");
  if (!ops.close(fd) && !error) error = step_failed("close", "closing " + temp);
  if (!error && !ops.rename(temp, path))
    error = step_failed("rename", "renaming " + temp + " over " + path);
  if (error) ops.remove(temp);
  return error;
}

}  // namespace

std::optional<FileError> replace_file(FileOps& ops, const std::string& path,
                                      const std::string& bytes) {
  if (auto error = write_and_rename(ops, path, bytes)) return error;
  std::string dir = std::filesystem::path(path).parent_path().string();
  // The rename is sure to last through a power loss only once the folder is flushed. If this
  // fails, the path already holds the new content.
  if (!ops.sync_dir(dir.empty() ? "." : dir))
    return step_failed("flush folder", "flushing the folder " + dir);
  return std::nullopt;
}

std::optional<FileError> make_folders(FileOps& ops, const std::filesystem::path& dir,
                                      std::vector<std::string>& made) {
  // True means the folder is there, false that its parent is missing, and nothing any other
  // failure, with errno set.
  const auto make = [&]() -> std::optional<bool> {
    if (ops.make_dir(dir.string())) {
      made.push_back(dir.string());
      return true;
    }
    if (errno == EEXIST) return true;
    if (errno == ENOENT) return false;
    return std::nullopt;
  };
  std::optional<bool> done = make();
  const std::filesystem::path parent = dir.parent_path();
  if (done && !*done && !parent.empty() && parent != dir) {
    // The parent goes first, so made lists outer folders before inner ones: for a/b/c with only a
    // present, a/b and then a/b/c.
    if (auto error = make_folders(ops, parent, made)) return error;
    done = make();
  }
  if (done && *done) return std::nullopt;
  return step_failed("create folder", "creating the folder " + dir.string());
}

bool is_temp_of(const std::string& name, const std::string& file) {
  if (is_side_temp_of(name, file)) return true;
  // The size test asks for at least one character after the mark: for save.json, save.json.tmp-7-0
  // passes and a bare save.json.tmp- does not.
  return name.size() > file.size() + kTempMark.size() && name.compare(0, file.size(), file) == 0 &&
         name.compare(file.size(), kTempMark.size(), kTempMark) == 0;
}

}  // namespace kb
