// The saved progress in a file: crash-safe, one game per folder.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/scene.hpp"
#include "platform/store/file_ops.hpp"
#include "platform/store/save_format.hpp"
#include "platform/store/store.hpp"

namespace kb {

// Receives the store's few messages (a save set aside, a folder that cannot be written) so
// that a front end can show them; with an empty one they go unsaid.
using StoreLog = std::function<void(const std::string& message)>;

// Where the saved progress stands, for the player to be told.
struct SaveStatus {
  enum class State {
    saved,        // every change is saved (or, in a page, on its way to the browser's storage)
    failing,      // a write (or a hand-over) failed: kept in memory and tried again
    elsewhere,    // another game holds the folder: what rises is handed over to it
    handed_over,  // this game let another one have the folder (a page's other tab)
    memory_only,  // nothing is saved in this run: the file cannot be read, or is newer
  };
  State state = State::saved;
  int error = 0;  // failing: the errno of what failed
};

// The saved progress in one small file, loaded at construction. Writes change memory at once;
// the end of a frame in which something changed commits them all together by atomic
// replacement of the file. Nothing here throws or stops the game, and each situation is said
// once: a damaged file is renamed aside (file.corrupt-N) and the store starts empty.
//
// One game at a time writes a folder: it holds the folder's lock (file.lock). Another game
// keeps its values in memory, tries for the lock every second and, once it has it, takes the
// file over: for each key in `rising` (values that only ever go up) the higher of the file's
// value and its own, for every other key its own where it has one. Meanwhile it hands what
// rises over: each time one of its `rising` values goes above what it started with, it writes
// them to a side record of its own (FileOps::write_side_record), which the game holding the
// folder merges, the higher of each, at its next look (every second, and when it takes the
// folder) and removes once the save holding them is durable: a game that closes first, or is
// killed, loses nothing. A commit that fails (full
// disk, I/O error), and a folder that cannot be made or locked, are tried again every two
// seconds. The values stay in memory for the run, and the file is never written, when the
// file cannot be read and when a newer version of the game wrote it (its values are used if
// they read).
class FileStore : public Store, public System {
 public:
  explicit FileStore(std::filesystem::path file, StoreLog log = {}, FileOps& ops = posix_file_ops(),
                     std::set<std::string> rising = {});
  // Commits what a failed or pending commit left unsaved, then lets the folder go.
  ~FileStore() override;
  FileStore(const FileStore&) = delete;
  FileStore& operator=(const FileStore&) = delete;

  int read_int(const std::string& key, int default_value) const override;
  using Store::read_int;
  void write_int(const std::string& key, int value) override;
  std::map<std::string, int> values() const override { return {values_.begin(), values_.end()}; }
  void end_frame() override;
  // The next end of frame leaves what changed to the one after it (or to the store's closing):
  // a front end's first frame shows before the save's first write.
  void defer_next_commit() { defer_next_ = true; }
  // Tries again what waits: the folder's lock, a failed commit, a page's copy under way.
  void real_frame(float real_dt) override;

  // Makes the values durable now; false when they stay in memory only. A failed commit is
  // reported once for each kind of failure (the step and its error) in the run.
  bool commit();
  // True while this store holds the folder and writes the file.
  bool persistent() const { return mode_ == Mode::holding; }
  SaveStatus status() const;

  static constexpr float kLockPollSeconds = 1;
  static constexpr float kRetrySeconds = 2;

 private:
  enum class Mode { holding, waiting, memory_only };

  bool make_folder();
  bool take_lock();
  void take_over();
  void let_go();
  SaveValues load();
  void confirm_flush();
  void failed(const FileError& error);
  void hand_over();
  void confirm_handed();
  void hand_failed(const FileError& error);
  bool gather();
  void refuse_record(const std::string& name, const std::string& why);
  void merge();
  void remove_stale_temps();
  void set_aside(const std::string& reason);
  void stop_saving(const std::string& message);
  void say(const std::string& message) const;

  std::filesystem::path file_;
  StoreLog log_;
  FileOps& ops_;
  std::set<std::string> rising_;
  SaveValues own_;       // what this game loaded at its start and wrote since
  SaveValues adopted_;   // what the file held when this game took the folder over, with the
                         // rising values of the side records merged since
  SaveValues values_;    // the two merged: what the game reads and the file gets
  SaveValues started_;   // what this game loaded at its start: its side record holds the rises
  SaveValues handed_;    // what this game's side record holds
  std::string side_id_;  // its side record's name
  std::optional<FileError> hand_failure_;            // the last side record's, until one is written
  bool handing_ = false;                             // written; the page's copy is under way
  std::vector<FileOps::SideRecord> merged_records_;  // merged, removed once the save is durable
  std::set<std::string> refused_records_;            // side records said to be unreadable
  Mode mode_ = Mode::waiting;
  int lock_ = -1;       // the descriptor holding the folder's lock
  int wait_error_ = 0;  // waiting: why the folder is not this store's (EWOULDBLOCK: taken)
  bool folder_made_ = false;
  bool handed_over_ = false;
  std::vector<std::string> folders_to_flush_;  // parents of the folders made, not yet flushed
  std::optional<FileError> failure_;           // the last commit's, until one is saved
  bool confirming_ = false;                    // committed; the page's copy is under way
  bool changed_ = false;                       // written since the last end of frame
  bool defer_next_ = false;                    // the next end of frame commits nothing
  bool unsaved_ = false;                       // the file lags behind memory after a failed commit
  float waited_ = 0;  // seconds since the last try of the lock or of a failed commit
  float looked_ = 0;  // holding: seconds since the last look for side records
  std::set<std::pair<std::string, int>> reported_;  // kinds of failed commits said so far
};

}  // namespace kb
