#include "platform/files/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kb {

namespace {

std::string failed(const char* step, int error) {
  return std::string("cannot be ") + step + ": " + std::strerror(error);
}

// What a file that is not a regular one is, for the message that refuses it.
const char* kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Reads the open regular file up to limit bytes; an error, or nothing.
std::string read_open(int fd, std::size_t size, std::size_t limit, std::string& bytes) {
  bytes.resize(size);
  std::size_t got = 0;
  for (;;) {
    // One byte beyond the limit tells a file that grew past it from one that ends there.
    if (got == bytes.size()) bytes.resize(std::min(limit + 1, got + got / 2 + 4096));
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failed("read", errno);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
    if (got > limit) return "is larger than " + size_text(limit);
  }
  bytes.resize(got);
  return {};
}

// Whether a file the game writes may be of this kind: a regular file, a device (/dev/null, a
// terminal), or, whatever it is, a stream of this process that the player names
// (/dev/stdout | viewer). Anything else, a FIFO above all, is refused: it would wait for a
// reader or take what was meant for a file.
bool writable_kind(mode_t mode, const std::filesystem::path& file) {
  const std::string name = file.string();
  return S_ISREG(mode) || S_ISCHR(mode) || name == "/dev/stdout" || name == "/dev/stderr" ||
         name.starts_with("/dev/fd/") || name.starts_with("/proc/self/fd/");
}

}  // namespace

std::string size_text(std::size_t bytes) {
  constexpr std::size_t kKiB = 1024, kMiB = kKiB * 1024;
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
  return std::to_string(bytes) + " bytes";
}

FileRead read_file(const std::filesystem::path& file, std::size_t limit) {
  FileRead out;
  // O_NONBLOCK: opening a FIFO would wait for a writer, a terminal or a device could wait too.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    out.missing = errno == ENOENT;
    out.error = failed("opened", errno);
    return out;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0)
    out.error = failed("examined", errno);
  else if (!S_ISREG(info.st_mode))
    out.error = std::string("is ") + kind_of(info.st_mode) + ", not a regular file";
  else if (static_cast<std::size_t>(info.st_size) > limit)
    out.error = "is larger than " + size_text(limit);
  else
    out.error = read_open(fd, static_cast<std::size_t>(info.st_size), limit, out.bytes);
  ::close(fd);
  if (!out.error.empty()) out.bytes.clear();
  return out;
}

OutputFile::Buffer::Buffer() {
  setp(data_, data_ + sizeof data_);
}

bool OutputFile::Buffer::flush_out() {
  const char* at = pbase();
  while (at < pptr() && error == 0) {
    const ssize_t n = ::write(fd, at, static_cast<std::size_t>(pptr() - at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n == 0 ? EIO : errno;
      step = "write";
    } else {
      at += n;
    }
  }
  setp(data_, data_ + sizeof data_);
  return error == 0;
}

OutputFile::Buffer::int_type OutputFile::Buffer::overflow(int_type c) {
  if (!flush_out()) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) sputc(traits_type::to_char_type(c));
  return traits_type::not_eof(c);
}

int OutputFile::Buffer::sync() {
  return flush_out() ? 0 : -1;
}

OutputFile::OutputFile(const std::filesystem::path& file) : std::ostream(nullptr), file_(file) {
  // Looked at before the open, which would empty it; O_NONBLOCK for one that turns into a FIFO
  // in between, which then refuses at once instead of waiting for a reader.
  struct stat info {};
  if (::stat(file.c_str(), &info) == 0 && !writable_kind(info.st_mode, file)) {
    refusal_ = std::string("is ") + kind_of(info.st_mode) + ", not a regular file";
    setstate(std::ios::badbit);
    return;
  }
  buffer_.fd =
      ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC | O_NONBLOCK, 0644);
  const int flags = buffer_.fd < 0 ? -1 : ::fcntl(buffer_.fd, F_GETFL);
  if (flags < 0 || ::fcntl(buffer_.fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    buffer_.error = errno;
    buffer_.step = "open";
    if (buffer_.fd >= 0) ::close(buffer_.fd);
    buffer_.fd = -1;
    setstate(std::ios::badbit);
    return;
  }
  rdbuf(&buffer_);
}

OutputFile::~OutputFile() {
  (void)close();
}

std::optional<std::string> OutputFile::close() {
  if (buffer_.fd >= 0) {
    buffer_.flush_out();
    if (::close(buffer_.fd) != 0 && buffer_.error == 0) {
      buffer_.error = errno;
      buffer_.step = "close";
    }
    buffer_.fd = -1;
    rdbuf(nullptr);
    setstate(std::ios::badbit);
  }
  if (!refusal_.empty()) return file_.string() + ": " + refusal_;
  if (buffer_.error == 0) return std::nullopt;
  return file_.string() + ": cannot " + buffer_.step + ": " + std::strerror(buffer_.error);
}

}  // namespace kb
