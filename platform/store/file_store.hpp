#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/scene/scene.hpp"
#include "platform/store/file_ops.hpp"
#include "platform/store/save_format.hpp"
#include "platform/store/store.hpp"

namespace kb {

// Receives the store's few messages (a save set aside, a folder that cannot be written) so
// that a front end can show them; an empty one writes them to stderr.
using StoreLog = std::function<void(const std::string& message)>;

// The saved progress in one small file, loaded at construction. Writes change memory at once;
// the end of a frame in which something changed commits them all together by atomic
// replacement of the file. Nothing here throws or stops the game: a corrupt file is renamed
// aside (file.corrupt-N) and the store starts empty; a folder that cannot be written keeps
// the values in memory for the run.
class FileStore : public Store, public System {
 public:
  explicit FileStore(std::filesystem::path file, StoreLog log = {},
                     FileOps& ops = posix_file_ops());
  // Commits what a failed or pending commit left unsaved.
  ~FileStore() override;
  FileStore(const FileStore&) = delete;
  FileStore& operator=(const FileStore&) = delete;

  int read_int(const std::string& key, int default_value) const override;
  using Store::read_int;
  void write_int(const std::string& key, int value) override;
  std::map<std::string, int> values() const override { return {values_.begin(), values_.end()}; }
  void end_frame() override;

  // Makes the values durable now; false when they stay in memory only.
  bool commit();
  // False once the folder proved unusable: values live in memory for the rest of the run.
  bool persistent() const { return persistent_; }

 private:
  bool prepare_folder();
  void load();
  void set_aside(const std::string& reason);
  void say(const std::string& message) const;

  std::filesystem::path file_;
  StoreLog log_;
  FileOps& ops_;
  SaveValues values_;
  bool persistent_ = true;
  bool changed_ = false;  // written since the last end of frame
  bool unsaved_ = false;  // the file lags behind memory after a failed commit
  bool warned_ = false;   // the current run of failed commits has been reported
};

}  // namespace kb
