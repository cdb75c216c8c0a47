// The file-system steps of a crash-safe save, behind one interface for tests.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kb {

// The most bytes a save file may hold: one holds a few hundred.
inline constexpr std::size_t kMaxSaveBytes = std::size_t{64} << 10;

// Why a replacement failed: which step (a short stable word, with errno it names one kind of
// failure) and the whole message, which names the file.
struct FileError {
  std::string step;
  int error = 0;
  std::string message;
};

// The file-system calls the saved-progress file goes through, one virtual per step, so that
// tests can make any single step fail. Failures return false (or -1) with errno set.
class FileOps {
 public:
  virtual ~FileOps() = default;

  // The save file's bytes (read_file, at most kMaxSaveBytes): ok, missing, or refused with
  // `out` saying why after the file's name ("is a FIFO, not a regular file").
  enum class Read { ok, missing, refused };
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
  // Makes one folder; false with errno (EEXIST when something of that name is there).
  virtual bool make_dir(const std::string& path);
  // The names in a folder; false with errno when it cannot be listed.
  virtual bool list_dir(const std::string& dir, std::vector<std::string>& names);

  // Takes an advisory lock on path (created if absent) that lasts until the descriptor
  // returned is closed, or until the process ends however it ends. -1 with EWOULDBLOCK when
  // someone else holds it. Two descriptors of one process exclude each other too.
  virtual int try_lock(const std::string& path);
  // Whether the lock that try_lock gave is still the caller's: a page lets another tab of
  // the game have it when that one asks.
  virtual bool still_locked(int /*fd*/) { return true; }

  // Where the writes stand that go on after the calls have returned (a page copies its
  // folder to the browser's storage after each flush of it). failed sets errno.
  enum class Flushed { done, pending, failed };
  virtual Flushed flushed() { return Flushed::done; }

  // Progress handed over: a game that cannot have the folder leaves what it played in a
  // record of its own beside the save (save.side-ID, replaced whole), and the game that holds
  // the folder takes every record, merges it into the save and removes it once the save holds
  // it. A record taken is renamed save.taken-ID first, so that its writer's next record is a
  // new file that a removal cannot reach. A page keeps its records in the browser instead.
  struct SideRecord {
    std::string name;  // the record's file, for messages and for its removal
    Read read = Read::ok;
    std::string bytes;  // or, refused, why after the name
  };
  virtual std::optional<FileError> write_side_record(const std::string& save, const std::string& id,
                                                     const std::string& bytes);
  // Where the last record written stands, as flushed() does for the save.
  virtual Flushed side_record_written() { return Flushed::done; }
  virtual std::vector<SideRecord> take_side_records(const std::string& save);
  virtual void remove_side_record(const SideRecord& record) { remove(record.name); }
};

FileOps& posix_file_ops();

// Puts bytes at path so that a crash at any moment leaves either the old file or the new
// one: a temporary file of its own in the same folder (path.tmp-PID-N, never one that another
// writer may be filling), written and flushed to disk, renamed over path, then the folder
// flushed so the rename itself is durable. Returns what failed, or nothing on success.
std::optional<FileError> replace_file(FileOps& ops, const std::string& path,
                                      const std::string& bytes);

// Makes dir and every missing folder above it, and adds each folder it made to `made`, top
// first. Returns what failed, or nothing when dir is there.
std::optional<FileError> make_folders(FileOps& ops, const std::filesystem::path& dir,
                                      std::vector<std::string>& made);

// Whether name is one of the temporary files replace_file makes for the file named file, or
// for one of its side records.
bool is_temp_of(const std::string& name, const std::string& file);
bool is_side_temp_of(const std::string& name, const std::string& file);

}  // namespace kb
