#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace kb {

// The file-system calls the saved-progress file goes through, one virtual per step, so that
// tests can make any single step fail. Failures return false (or -1) with errno set.
class FileOps {
 public:
  virtual ~FileOps() = default;

  enum class Read { ok, missing, failed };
  virtual Read read_all(const std::string& path, std::string& out);

  // Creates or truncates path for writing; a descriptor, or -1.
  virtual int open_for_write(const std::string& path);
  virtual bool write_all(int fd, const char* data, std::size_t size);
  virtual bool sync(int fd);
  virtual bool close(int fd);
  virtual bool rename(const std::string& from, const std::string& to);
  virtual bool sync_dir(const std::string& dir);
  virtual void remove(const std::string& path);
};

FileOps& posix_file_ops();

// Puts bytes at path so that a crash at any moment leaves either the old file or the new
// one: a temporary file in the same folder, written and flushed to disk, renamed over path,
// then the folder flushed so the rename itself is durable. Returns an error naming the failed
// step, or nothing on success.
std::optional<std::string> replace_file(FileOps& ops, const std::string& path,
                                        const std::string& bytes);

}  // namespace kb
