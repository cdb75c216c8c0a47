#include "platform/store/file_ops.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace kb {

FileOps::Read FileOps::read_all(const std::string& path, std::string& out) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? Read::missing : Read::failed;
  out.clear();
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      errno = err;
      return Read::failed;
    }
    out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return Read::ok;
}

int FileOps::open_for_write(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

bool FileOps::write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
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
  const int err = errno;
  ::close(fd);
  errno = err;
  return ok;
}

void FileOps::remove(const std::string& path) {
  ::unlink(path.c_str());
}

FileOps& posix_file_ops() {
  static FileOps ops;
  return ops;
}

namespace {

std::string step_failed(const std::string& step) {
  return step + " failed: " + std::strerror(errno);
}

// Writes and flushes the temporary file; an error, or nothing.
std::optional<std::string> write_temp(FileOps& ops, const std::string& temp,
                                      const std::string& bytes) {
  const int fd = ops.open_for_write(temp);
  if (fd < 0) return step_failed("opening " + temp);
  std::optional<std::string> error;
  if (!ops.write_all(fd, bytes.data(), bytes.size()))
    error = step_failed("writing " + temp);
  else if (!ops.sync(fd))
    error = step_failed("flushing " + temp + " to disk");
  if (!ops.close(fd) && !error) error = step_failed("closing " + temp);
  return error;
}

}  // namespace

std::optional<std::string> replace_file(FileOps& ops, const std::string& path,
                                        const std::string& bytes) {
  const std::string temp = path + ".tmp";
  std::optional<std::string> error = write_temp(ops, temp, bytes);
  if (!error && !ops.rename(temp, path)) error = step_failed("renaming " + temp + " over it");
  if (error) {
    ops.remove(temp);
    return error;
  }
  std::string dir = std::filesystem::path(path).parent_path().string();
  if (!ops.sync_dir(dir.empty() ? "." : dir)) return step_failed("flushing the folder " + dir);
  return std::nullopt;
}

}  // namespace kb
