#include "platform/store/file_store.hpp"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <system_error>

namespace kb {

static_assert(sizeof(int) == sizeof(std::int32_t), "stored values are 32-bit ints");

namespace {

const std::string kInMemory = "progress is kept in memory for this run";

std::filesystem::path folder_of(const std::filesystem::path& file) {
  return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

}  // namespace

FileStore::FileStore(std::filesystem::path file, StoreLog log, FileOps& ops)
    : file_(std::move(file)), log_(std::move(log)), ops_(ops) {
  if (!prepare_folder()) return;
  take_lock();
  load();
  if (persistent_) remove_stale_temps();
}

FileStore::~FileStore() {
  if (changed_ || unsaved_) commit();
  if (lock_ >= 0) ops_.close(lock_);
}

int FileStore::read_int(const std::string& key, int default_value) const {
  auto it = values_.find(key);
  return it == values_.end() ? default_value : it->second;
}

void FileStore::write_int(const std::string& key, int value) {
  auto [it, added] = values_.try_emplace(key, value);
  if (!added && it->second == value) return;
  it->second = value;
  changed_ = true;
}

void FileStore::end_frame() {
  if (!changed_) return;
  changed_ = false;
  commit();
}

bool FileStore::commit() {
  if (!persistent_) return false;
  auto error = replace_file(ops_, file_.string(), encode_save(values_));
  unsaved_ = error.has_value();
  // Kept in memory; the next change (or the end of the run) tries again.
  if (error && reported_.emplace(error->step, error->error).second)
    say("could not save progress to " + file_.string() + ": " + error->message +
        "; it is kept in memory and saved again with the next change");
  return !error;
}

bool FileStore::prepare_folder() {
  std::error_code ec;
  std::filesystem::create_directories(folder_of(file_), ec);
  if (!ec) return true;
  stop_saving("cannot create the save folder " + folder_of(file_).string() + " (" + ec.message() +
              "); " + kInMemory);
  return false;
}

// One game at a time writes a save folder: a second one would replace the first one's
// progress with its own older values.
void FileStore::take_lock() {
  const std::string lock_file = file_.string() + ".lock";
  lock_ = ops_.try_lock(lock_file);
  if (lock_ >= 0) return;
  const int err = errno;
  if (err == EWOULDBLOCK)
    stop_saving("another game is using the save folder " + folder_of(file_).string() +
                " (it holds " + lock_file + "); this one plays on without saving its progress");
  else
    stop_saving("cannot lock the save folder with " + lock_file + " (" + std::strerror(err) +
                "); " + kInMemory);
}

void FileStore::load() {
  const std::string file = file_.string();
  std::string bytes;
  switch (ops_.read_all(file, bytes)) {
    case FileOps::Read::missing:
      return;
    case FileOps::Read::refused:
      // Not damaged: whatever keeps it from being read may pass, and it may hold progress.
      stop_saving("saved progress " + file + " " + bytes + "; it is left as it is and " +
                  kInMemory);
      return;
    case FileOps::Read::ok:
      break;
  }
  DecodedSave decoded = decode_save(bytes);
  if (decoded.error.empty()) {
    values_ = std::move(decoded.values);
  } else if (decoded.newer) {
    values_ = std::move(decoded.values);
    stop_saving("saved progress " + file + " was " + decoded.error + "; it is left as it is, " +
                (values_.empty() ? "its values cannot be read here" : "its values are used") +
                " and " + kInMemory);
  } else if (persistent_) {
    set_aside(decoded.error);
  } else {
    say("saved progress " + file + " is damaged (" + decoded.error +
        "); this game leaves it as it is and starts with no saved progress");
  }
}

// Temporary files of commits that a crash cut short; nobody else writes here while this
// store holds the lock.
void FileStore::remove_stale_temps() {
  const std::string name = file_.filename().string();
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder_of(file_), ec), end; !ec && it != end;
       it.increment(ec))
    if (is_temp_of(it->path().filename().string(), name)) ops_.remove(it->path().string());
}

// Moves a damaged file out of the way under the first free name file.corrupt-N, so that
// whoever wants it can still look at it; it is never overwritten.
void FileStore::set_aside(const std::string& reason) {
  const std::string file = file_.string();
  std::string aside;
  std::error_code ec;
  for (int n = 1; aside.empty() || std::filesystem::exists(aside, ec); ++n)
    aside = file + ".corrupt-" + std::to_string(n);
  const bool moved = ops_.rename(file, aside);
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
  persistent_ = false;
  say(message);
}

void FileStore::say(const std::string& message) const {
  if (log_) log_(message);
}

}  // namespace kb
