// The file-system steps of a crash-safe save, behind one interface for tests.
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

  // Creates path for writing, failing with EEXIST when it is already there; a descriptor,
  // or -1.
  virtual int create_new(const std::string& path);
  virtual bool write_all(int fd, const char* data, std::size_t size);
  virtual bool sync(int fd);
  virtual bool close(int fd);
  virtual bool rename(const std::string& from, const std::string& to);
  virtual bool sync_dir(const std::string& dir);
  virtual void remove(const std::string& path);

  // Takes an advisory lock on path (created if absent) that lasts until the descriptor
  // returned is closed, or until the process ends however it ends. -1 with EWOULDBLOCK when
  // someone else holds it. Two descriptors of one process exclude each other too.
  virtual int try_lock(const std::string& path);
};

FileOps& posix_file_ops();

// Why a replacement failed: which step (a short stable word, with errno it names one kind of
// failure) and the whole message, which names the file.
struct FileError {
  std::string step;
  int error = 0;
  std::string message;
};

// Puts bytes at path so that a crash at any moment leaves either the old file or the new
// one: a temporary file of its own in the same folder (path.tmp-PID-N, never one that another
// writer may be filling), written and flushed to disk, renamed over path, then the folder
// flushed so the rename itself is durable. Returns what failed, or nothing on success.
std::optional<FileError> replace_file(FileOps& ops, const std::string& path,
                                      const std::string& bytes);

// Whether name is one of the temporary files replace_file makes for the file named file.
bool is_temp_of(const std::string& name, const std::string& file);

}  // namespace kb
