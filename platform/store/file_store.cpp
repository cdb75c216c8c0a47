#include "platform/store/file_store.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <utility>

namespace kb {

static_assert(sizeof(int) == sizeof(std::int32_t), "stored values are 32-bit ints");

namespace {

const std::string kInMemory = "progress is kept in memory for this run";
const std::string kSavedLater = "progress is kept in memory and saved once it can be";

std::filesystem::path folder_of(const std::filesystem::path& file) {
  return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// A side record's name of its own: the process, and a random part for the pages of one
// browser, whose processes share one number. Its digits are written here, not by printf, which
// a page would otherwise compile at its start for these alone.
std::string new_side_id() {
  std::random_device random;
  std::string id = std::to_string(::getpid()) + "-";
  for (int word = 0; word < 2; ++word) {
    const unsigned bits = random();
    for (int shift = 28; shift >= 0; shift -= 4) id += "0123456789abcdef"[(bits >> shift) & 0xFu];
  }
  return id;
}

// A value that only rises: the higher of what is there and value.
void keep_higher(SaveValues& values, const std::string& key, int value) {
  auto [it, added] = values.try_emplace(key, value);
  if (!added) it->second = std::max(it->second, value);
}

}  // namespace

FileStore::FileStore(std::filesystem::path file, StoreLog log, FileOps& ops,
                     std::set<std::string> rising)
    : file_(std::move(file)),
      log_(std::move(log)),
      ops_(ops),
      rising_(std::move(rising)),
      side_id_(new_side_id()) {
  if (make_folder() && take_lock()) mode_ = Mode::holding;
  if (folder_made_) own_ = load();
  started_ = own_;
  merge();
  if (!persistent()) return;
  remove_stale_temps();
  gather();
}

FileStore::~FileStore() {
  // A game that waited for the folder has a last chance at it as it ends.
  if (mode_ == Mode::waiting) take_over();
  if (changed_ || unsaved_) commit();
  hand_over();
  if (lock_ >= 0) ops_.close(lock_);
}

int FileStore::read_int(const std::string& key, int default_value) const {
  auto it = values_.find(key);
  return it == values_.end() ? default_value : it->second;
}

void FileStore::write_int(const std::string& key, int value) {
  own_[key] = value;
  auto adopted = adopted_.find(key);
  if (adopted != adopted_.end() && rising_.count(key)) value = std::max(value, adopted->second);
  auto [it, added] = values_.try_emplace(key, value);
  if (!added && it->second == value) return;
  it->second = value;
  changed_ = true;
}

void FileStore::merge() {
  values_ = adopted_;
  for (const auto& [key, value] : own_) {
    if (rising_.count(key))
      keep_higher(values_, key, value);
    else
      values_[key] = value;
  }
}

void FileStore::end_frame() {
  const bool deferred = std::exchange(defer_next_, false);
  if (!changed_ || deferred) return;
  changed_ = false;
  if (!commit()) hand_over();
}

void FileStore::real_frame(float real_dt) {
  if (confirming_) confirm_flush();
  if (handing_) confirm_handed();
  if (mode_ == Mode::holding && !ops_.still_locked(lock_)) let_go();
  waited_ += real_dt;
  looked_ += real_dt;
  if (mode_ == Mode::waiting && waited_ >= kLockPollSeconds) {
    waited_ = 0;
    take_over();
    if (hand_failure_) hand_over();
  } else if (mode_ == Mode::holding && unsaved_ && waited_ >= kRetrySeconds) {
    commit();
  }
  if (mode_ == Mode::holding && looked_ >= kLockPollSeconds) {
    looked_ = 0;
    gather();
  }
}

bool FileStore::commit() {
  if (mode_ == Mode::holding && !ops_.still_locked(lock_)) let_go();
  if (mode_ != Mode::holding) return false;
  waited_ = 0;
  std::optional<FileError> error;
  // A folder this store made is flushed in its parent before anything in it counts as saved.
  while (!error && !folders_to_flush_.empty()) {
    const std::string& parent = folders_to_flush_.front();
    if (ops_.sync_dir(parent)) {
      folders_to_flush_.erase(folders_to_flush_.begin());
    } else {
      error = FileError{"flush folder", errno,
                        "flushing the folder " + parent + " failed: " + std::strerror(errno)};
    }
  }
  if (!error) error = replace_file(ops_, file_.string(), encode_save(values_));
  unsaved_ = error.has_value();
  if (error) {
    failed(*error);
    return false;
  }
  confirm_flush();
  return !unsaved_;
}

void FileStore::confirm_flush() {
  switch (ops_.flushed()) {
    case FileOps::Flushed::done:
      confirming_ = false;
      failure_.reset();
      // What the side records held is durable in the save now.
      for (const FileOps::SideRecord& record : merged_records_) ops_.remove_side_record(record);
      merged_records_.clear();
      return;
    case FileOps::Flushed::pending:
      confirming_ = true;
      return;
    case FileOps::Flushed::failed:
      break;
  }
  const int err = errno;
  confirming_ = false;
  unsaved_ = true;
  failed({"copy", err,
          "copying the save folder to storage failed: " + std::string(std::strerror(err))});
}

// Kept in memory; a commit is tried again with the next change, every few seconds and at
// the end of the run.
void FileStore::failed(const FileError& error) {
  failure_ = error;
  if (reported_.emplace(error.step, error.error).second)
    say("could not save progress to " + file_.string() + ": " + error.message +
        "; it is kept in memory and saved again as soon as it can be");
}

// A game without the folder hands over what rose above what it started with, in its own side
// record; a record that cannot be written is tried again every second.
void FileStore::hand_over() {
  if (mode_ != Mode::waiting || !folder_made_ || wait_error_ != EWOULDBLOCK) return;
  SaveValues record = handed_;
  for (const auto& [key, value] : values_) {
    auto start = started_.find(key);
    if (rising_.count(key) && (start == started_.end() || value > start->second))
      keep_higher(record, key, value);
  }
  if (record == handed_ && !hand_failure_) return;
  if (auto error = ops_.write_side_record(file_.string(), side_id_, encode_save(record))) {
    hand_failed(*error);
    return;
  }
  handed_ = std::move(record);
  confirm_handed();
}

void FileStore::confirm_handed() {
  switch (ops_.side_record_written()) {
    case FileOps::Flushed::done:
      handing_ = false;
      hand_failure_.reset();
      return;
    case FileOps::Flushed::pending:
      handing_ = true;
      return;
    case FileOps::Flushed::failed:
      break;
  }
  const int err = errno;
  handing_ = false;
  hand_failed({"hand over", err, "storing it failed: " + std::string(std::strerror(err))});
}

void FileStore::hand_failed(const FileError& error) {
  hand_failure_ = error;
  if (reported_.emplace(error.step, error.error).second)
    say("could not hand progress over to the game that holds " + folder_of(file_).string() + ": " +
        error.message + "; it is kept in memory and tried again");
}

// Merges the side records of the games without the folder into the save, the higher of each
// rising value; they are removed once the save holding them is durable. True when it
// committed.
bool FileStore::gather() {
  if (mode_ != Mode::holding) return false;
  bool merged = false;
  for (FileOps::SideRecord& record : ops_.take_side_records(file_.string())) {
    if (record.read == FileOps::Read::refused) {
      refuse_record(record.name, record.bytes);
      continue;
    }
    const DecodedSave decoded = decode_save(record.bytes);
    if (!decoded.error.empty()) {
      refuse_record(record.name,
                    decoded.newer ? "was " + decoded.error : "is damaged (" + decoded.error + ")");
      continue;
    }
    for (const auto& [key, value] : decoded.values)
      if (rising_.count(key)) keep_higher(adopted_, key, value);
    std::erase_if(merged_records_, [&](const auto& r) { return r.name == record.name; });
    merged_records_.push_back(std::move(record));
    merged = true;
  }
  if (!merged) return false;
  merge();
  commit();
  return true;
}

// Said once a run for each record; it stays where it is.
void FileStore::refuse_record(const std::string& name, const std::string& why) {
  if (refused_records_.insert(name).second)
    say("progress handed over in " + name + " " + why + "; it is left as it is");
}

SaveStatus FileStore::status() const {
  using State = SaveStatus::State;
  switch (mode_) {
    case Mode::memory_only:
      return {State::memory_only, 0};
    case Mode::waiting:
      if (hand_failure_) return {State::failing, hand_failure_->error};
      if (handed_over_) return {State::handed_over, 0};
      if (wait_error_ == EWOULDBLOCK) return {State::elsewhere, 0};
      return {State::failing, wait_error_};
    case Mode::holding:
      break;
  }
  return failure_ ? SaveStatus{State::failing, failure_->error} : SaveStatus{};
}

bool FileStore::make_folder() {
  if (folder_made_) return true;
  std::vector<std::string> made;
  if (auto error = make_folders(ops_, folder_of(file_), made)) {
    if (std::exchange(wait_error_, error->error) != error->error)
      say("cannot create the save folder " + folder_of(file_).string() + " (" +
          std::strerror(error->error) + "); " + kSavedLater);
    return false;
  }
  folder_made_ = true;
  for (const std::string& folder : made) folders_to_flush_.push_back(folder_of(folder).string());
  return true;
}

// One game at a time writes a save folder: a second one would replace the first one's
// progress with its own older values.
bool FileStore::take_lock() {
  const std::string lock_file = file_.string() + ".lock";
  lock_ = ops_.try_lock(lock_file);
  if (lock_ >= 0) return true;
  const int err = errno;
  if (std::exchange(wait_error_, err) == err) return false;
  if (err == EWOULDBLOCK)
    say("another game is using the save folder " + folder_of(file_).string() + " (it holds " +
        lock_file + "); this one hands its progress over to it and saves once that one has gone");
  else
    say("cannot lock the save folder with " + lock_file + " (" + std::strerror(err) + "); " +
        kSavedLater);
  return false;
}

// The folder is free (the game that held it has gone, or handed it over): what that game
// saved meets this one's progress, and the two are saved together.
void FileStore::take_over() {
  if (!make_folder() || !take_lock()) return;
  mode_ = Mode::holding;
  wait_error_ = 0;
  hand_failure_.reset();  // what it could not hand over is its own to save now
  adopted_ = load();
  merge();
  if (!persistent()) return;
  if (std::exchange(handed_over_, false))
    say("this game has the save folder " + folder_of(file_).string() + " back and saves there");
  else
    say("this game now saves its progress to " + file_.string());
  remove_stale_temps();
  if (!gather()) commit();
}

void FileStore::let_go() {
  ops_.close(lock_);
  lock_ = -1;
  mode_ = Mode::waiting;
  handed_over_ = true;
  wait_error_ = EWOULDBLOCK;
  confirming_ = false;
  say("another game has taken over the save folder " + folder_of(file_).string() +
      "; this one hands its progress over to it and saves once it has the folder back");
}

SaveValues FileStore::load() {
  const std::string file = file_.string();
  std::string bytes;
  switch (ops_.read_all(file, bytes)) {
    case FileOps::Read::missing:
      return {};
    case FileOps::Read::refused:
      // Not damaged: whatever keeps it from being read may pass, and it may hold progress.
      stop_saving("saved progress " + file + " " + bytes + "; it is left as it is and " +
                  kInMemory);
      return {};
    case FileOps::Read::ok:
      break;
  }
  DecodedSave decoded = decode_save(bytes);
  if (decoded.error.empty()) return std::move(decoded.values);
  if (decoded.newer) {
    stop_saving(
        "saved progress " + file + " was " + decoded.error + "; it is left as it is, " +
        (decoded.values.empty() ? "its values cannot be read here" : "its values are used") +
        " and " + kInMemory);
    return std::move(decoded.values);
  }
  if (persistent()) {
    set_aside(decoded.error);
  } else {
    say("saved progress " + file + " is damaged (" + decoded.error +
        "); this game leaves it as it is and starts with no saved progress");
  }
  return {};
}

// Temporary files of commits that a crash cut short; nobody else writes here while this
// store holds the lock.
void FileStore::remove_stale_temps() {
  const std::string name = file_.filename().string();
  std::vector<std::string> names;
  if (!ops_.list_dir(folder_of(file_).string(), names)) return;
  for (const std::string& other : names)
    if (is_temp_of(other, name)) ops_.remove((folder_of(file_) / other).string());
}

// Moves a damaged file out of the way under the first free name file.corrupt-N, so that
// whoever wants it can still look at it; it is never overwritten.
void FileStore::set_aside(const std::string& reason) {
  const std::string file = file_.string();
  std::vector<std::string> names;
  bool moved = ops_.list_dir(folder_of(file_).string(), names);
  std::string aside;
  if (moved) {
    const std::string base = file_.filename().string() + ".corrupt-";
    int n = 1;
    while (std::find(names.begin(), names.end(), base + std::to_string(n)) != names.end()) ++n;
    aside = file + ".corrupt-" + std::to_string(n);
    moved = ops_.rename(file, aside);
  }
  const int err = errno;
  if (moved) {
    say("saved progress " + file + " is damaged (" + reason + "); moved it to " + aside +
        " and started with no saved progress");
    return;
  }
  stop_saving("saved progress " + file + " is damaged (" + reason +
              ") and could not be moved aside (" + std::strerror(err) +
              "); it is left as it is and " + kInMemory);
}

// Says why, once, and writes nothing for the rest of the run.
void FileStore::stop_saving(const std::string& message) {
  mode_ = Mode::memory_only;
  say(message);
}

void FileStore::say(const std::string& message) const {
  if (log_) log_(message);
}

}  // namespace kb
