#include "platform/store/file_store.hpp"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <system_error>

namespace kb {

static_assert(sizeof(int) == sizeof(std::int32_t), "stored values are 32-bit ints");

FileStore::FileStore(std::filesystem::path file, StoreLog log, FileOps& ops)
    : file_(std::move(file)), log_(std::move(log)), ops_(ops) {
  if (prepare_folder()) load();
}

FileStore::~FileStore() {
  if (changed_ || unsaved_) commit();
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
  if (auto error = replace_file(ops_, file_.string(), encode_save(values_))) {
    // Kept in memory; the next change (or the end of the run) tries again, quietly.
    if (!warned_) say("could not save progress to " + file_.string() + ": " + *error);
    warned_ = true;
    unsaved_ = true;
    return false;
  }
  warned_ = false;
  unsaved_ = false;
  return true;
}

bool FileStore::prepare_folder() {
  const std::filesystem::path folder = file_.parent_path();
  std::error_code ec;
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  if (!ec) return true;
  persistent_ = false;
  say("cannot create the save folder " + folder.string() + " (" + ec.message() +
      "); progress is kept in memory for this run");
  return false;
}

void FileStore::load() {
  std::string bytes;
  switch (ops_.read_all(file_.string(), bytes)) {
    case FileOps::Read::missing:
      return;
    case FileOps::Read::failed:
      set_aside(std::strerror(errno));
      return;
    case FileOps::Read::ok:
      break;
  }
  DecodedSave decoded = decode_save(bytes);
  if (decoded.error.empty())
    values_ = std::move(decoded.values);
  else
    set_aside(decoded.error);
}

// Moves an unusable file out of the way under the first free name file.corrupt-N, so that
// whoever wants it can still look at it; it is never overwritten.
void FileStore::set_aside(const std::string& reason) {
  const std::string file = file_.string();
  std::string aside;
  std::error_code ec;
  for (int n = 1; aside.empty() || std::filesystem::exists(aside, ec); ++n)
    aside = file + ".corrupt-" + std::to_string(n);
  if (ops_.rename(file, aside)) {
    say("saved progress " + file + " is unreadable (" + reason + "); moved it to " + aside +
        " and started with no saved progress");
    return;
  }
  persistent_ = false;
  say("saved progress " + file + " is unreadable (" + reason + ") and could not be moved aside (" +
      std::strerror(errno) + "); it is left as it is and progress is kept in memory for this run");
}

void FileStore::say(const std::string& message) const {
  if (log_)
    log_(message);
  else
    std::cerr << "knockball: " << message << "\n";
}

}  // namespace kb
