// The saved progress in a file: crash-safe, one game per folder.
#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>

#include "platform/scene/scene.hpp"
#include "platform/store/file_ops.hpp"
#include "platform/store/save_format.hpp"
#include "platform/store/store.hpp"

namespace kb {

// Receives the store's few messages (a save set aside, a folder that cannot be written) so
// that a front end can show them; with an empty one they go unsaid.
using StoreLog = std::function<void(const std::string& message)>;

// The saved progress in one small file, loaded at construction. Writes change memory at once;
// the end of a frame in which something changed commits them all together by atomic
// replacement of the file. Nothing here throws or stops the game, and each situation is said
// once: a damaged file is renamed aside (file.corrupt-N) and the store starts empty. The
// values stay in memory for the run, and the file is never written, when the folder cannot
// be made, when another game holds the folder's lock (file.lock), when the file cannot be
// read, and when a newer version of the game wrote it (its values are used if they read).
class FileStore : public Store, public System {
 public:
  explicit FileStore(std::filesystem::path file, StoreLog log = {},
                     FileOps& ops = posix_file_ops());
  // Commits what a failed or pending commit left unsaved, then lets the folder go.
  ~FileStore() override;
  FileStore(const FileStore&) = delete;
  FileStore& operator=(const FileStore&) = delete;

  int read_int(const std::string& key, int default_value) const override;
  using Store::read_int;
  void write_int(const std::string& key, int value) override;
  std::map<std::string, int> values() const override { return {values_.begin(), values_.end()}; }
  void end_frame() override;

  // Makes the values durable now; false when they stay in memory only. A failed commit is
  // reported once for each kind of failure (the step and its error) in the run.
  bool commit();
  // False when the file is not to be written: values live in memory for the rest of the run.
  bool persistent() const { return persistent_; }

 private:
  bool prepare_folder();
  void take_lock();
  void load();
  void remove_stale_temps();
  void set_aside(const std::string& reason);
  void stop_saving(const std::string& message);
  void say(const std::string& message) const;

  std::filesystem::path file_;
  StoreLog log_;
  FileOps& ops_;
  SaveValues values_;
  int lock_ = -1;  // the descriptor holding the folder's lock
  bool persistent_ = true;
  bool changed_ = false;  // written since the last end of frame
  bool unsaved_ = false;  // the file lags behind memory after a failed commit
  std::set<std::pair<std::string, int>> reported_;  // kinds of failed commits said so far
};

}  // namespace kb
