#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/progress/save_keys.hpp"
#include "platform/store/file_store.hpp"

namespace kb::test {
namespace {

// A file system in memory that knows what a power cut would keep: a file's bytes as of its
// last flush, a folder's names as of its last flush (a name made, renamed or removed since
// is not yet on the disk). Paths are absolute; nothing is shared between two of them.
class PowerCutFiles : public FileOps {
 public:
  PowerCutFiles() { nodes_.push_back(Node{true, {}, {}, {}, {}}); }

  // Called after every operation that changes something.
  std::function<void()> after_each;
  // The folder's lock is another game's: try_lock fails as a held lock does.
  bool locked_elsewhere = false;

  // What the disk holds after a power cut now: only what was flushed, reached from the root
  // through flushed names.
  PowerCutFiles after_power_cut() const {
    PowerCutFiles cut;
    cut.nodes_ = nodes_;
    for (Node& n : cut.nodes_) {
      n.bytes = n.flushed_bytes;
      n.names = n.flushed_names;
    }
    return cut;
  }

  // What the disk holds after the game is killed now: everything done, flushed or not.
  PowerCutFiles after_kill() const {
    PowerCutFiles cut;
    cut.nodes_ = nodes_;
    return cut;
  }

  void make_folder_on_disk(const std::string& path) {
    make_dir(path);
    sync_dir(parent(path));
  }

  Read read_all(const std::string& path, std::string& out) override {
    const Id n = find(path);
    if (n == kNone) {
      if (errno == ENOENT) return Read::missing;
      out = "cannot be opened";
      return Read::refused;
    }
    if (nodes_[n].folder) {
      out = "is a folder, not a regular file";
      return Read::refused;
    }
    out = nodes_[n].bytes;
    return Read::ok;
  }
  int create_new(const std::string& path) override {
    if (!make(path, false)) return -1;
    changed();
    return open(path);
  }
  bool write_all(int fd, const char* data, std::size_t size) override {
    nodes_[open_.at(fd)].bytes.append(data, size);
    return changed();
  }
  bool sync(int fd) override {
    Node& n = nodes_[open_.at(fd)];
    n.flushed_bytes = n.bytes;
    return changed();
  }
  bool close(int fd) override { return open_.erase(fd) == 1; }
  bool rename(const std::string& from, const std::string& to) override {
    const Id n = find(from), to_folder = find(parent(to));
    if (n == kNone || to_folder == kNone) return false;
    nodes_[find(parent(from))].names.erase(name(from));
    nodes_[to_folder].names[name(to)] = n;
    return changed();
  }
  bool sync_dir(const std::string& dir) override {
    const Id n = find(dir);
    if (n == kNone) return false;
    nodes_[n].flushed_names = nodes_[n].names;
    return changed();
  }
  void remove(const std::string& path) override {
    if (find(path) != kNone) nodes_[find(parent(path))].names.erase(name(path));
    changed();
  }
  bool make_dir(const std::string& path) override { return make(path, true) && changed(); }
  bool list_dir(const std::string& dir, std::vector<std::string>& names) override {
    const Id n = find(dir);
    if (n == kNone) return false;
    names.clear();
    for (const auto& entry : nodes_[n].names) names.push_back(entry.first);
    return true;
  }
  int try_lock(const std::string& path) override {
    if (locked_elsewhere) {
      errno = EWOULDBLOCK;
      return -1;
    }
    if (find(path) == kNone && !make(path, false)) return -1;
    changed();
    return open(path);
  }

 private:
  using Id = std::size_t;  // a node's place in nodes_
  static constexpr Id kNone = static_cast<Id>(-1);
  struct Node {
    bool folder = false;
    std::string bytes, flushed_bytes;
    std::map<std::string, Id> names, flushed_names;
  };

  static std::string parent(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
  }
  static std::string name(const std::string& path) { return path.substr(path.rfind('/') + 1); }
  static bool fail(int error) {
    errno = error;
    return false;
  }
  bool changed() {
    if (after_each) after_each();
    return true;
  }

  Id find(const std::string& path) const {
    Id n = 0;
    for (std::size_t at = 1; at < path.size();) {
      const std::size_t end = std::min(path.find('/', at), path.size());
      const auto& names = nodes_[n].names;
      auto it = names.find(path.substr(at, end - at));
      if (!nodes_[n].folder || it == names.end()) {
        errno = ENOENT;
        return kNone;
      }
      n = it->second;
      at = end + 1;
    }
    return n;
  }
  bool make(const std::string& path, bool folder) {
    const Id in = find(parent(path));
    if (in == kNone) return false;
    if (nodes_[in].names.count(name(path))) return fail(EEXIST);
    nodes_.push_back(Node{folder, {}, {}, {}, {}});
    nodes_[in].names[name(path)] = nodes_.size() - 1;
    return true;
  }
  int open(const std::string& path) {
    open_[next_fd_] = find(path);
    return next_fd_++;
  }

  std::vector<Node> nodes_;
  std::map<int, Id> open_;  // descriptor -> node
  int next_fd_ = 3;
};

void write_state(FileStore& store, int v) {
  for (const char* key : kSaveKeys) store.write_int(key, v);
}

// Every key the same value: the state the store committed; -1 for a mix.
int whole_state(const FileStore& store) {
  const int first = store.read_int(kSaveKeys[0]);
  for (const char* key : kSaveKeys)
    if (store.read_int(key) != first) return -1;
  return first;
}

struct Folder {
  const char* name;
  std::vector<std::string> on_disk;  // folders there before the game runs
};

void PrintTo(const Folder& f, std::ostream* out) {
  *out << f.name;
}

class PowerLoss : public ::testing::TestWithParam<Folder> {};

// Three commits, the power cut after each single operation of them: what the disk keeps,
// opened again, holds at least the last state reported saved, and one whole state.
TEST_P(PowerLoss, NothingReportedSavedIsLost) {
  const std::string file = "/home/user/Knockball/Knockball/save.dat";
  PowerCutFiles files;
  for (const std::string& folder : GetParam().on_disk) files.make_folder_on_disk(folder);
  struct Cut {
    PowerCutFiles disk;
    int reported;
  };
  std::vector<Cut> cuts;
  int reported = 0;
  files.after_each = [&] { cuts.push_back({files.after_power_cut(), reported}); };
  {
    FileStore store(file, {}, files);
    for (int v = 1; v <= 3; ++v) {
      write_state(store, v);
      store.end_frame();
      ASSERT_EQ(store.status().state, SaveStatus::State::saved);
      reported = v;
    }
  }
  ASSERT_GE(cuts.size(), 15u);  // five operations a commit at least
  for (std::size_t i = 0; i < cuts.size(); ++i) {
    SCOPED_TRACE("power cut after operation " + std::to_string(i + 1) + ", " +
                 std::to_string(cuts[i].reported) + " reported saved");
    std::vector<std::string> said;
    FileStore reopened(
        file, [&](const std::string& m) { said.push_back(m); }, cuts[i].disk);
    EXPECT_TRUE(said.empty()) << said[0];
    const int found = whole_state(reopened);
    EXPECT_TRUE(found == cuts[i].reported || found == cuts[i].reported + 1) << found;
  }
}

INSTANTIATE_TEST_SUITE_P(Folders, PowerLoss,
                         ::testing::Values(Folder{"existing",
                                                  {"/home", "/home/user", "/home/user/Knockball",
                                                   "/home/user/Knockball/Knockball"}},
                                           Folder{"new", {"/home", "/home/user"}}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// A second game hands its progress over and closes, then the first merges it: a power cut or a
// kill after any single operation of the two loses nothing that either had reported saved or
// handed over, and the next game to hold the folder leaves no record behind.
TEST(HandOver, NothingHandedOverIsLostByAPowerCutOrAKill) {
  const std::string folder = "/home/user", file = folder + "/save.dat";
  const std::set<std::string> rising(kRisingKeys.begin(), kRisingKeys.end());
  PowerCutFiles files;
  for (const char* f : {"/home", "/home/user"}) files.make_folder_on_disk(f);
  struct Cut {
    PowerCutFiles disk;
    int progress, intro;  // reported saved or handed over by then
    const char* how;
  };
  std::vector<Cut> cuts;
  int progress = 0, intro = 0;
  files.after_each = [&] {
    cuts.push_back({files.after_power_cut(), progress, intro, "power cut"});
    cuts.push_back({files.after_kill(), progress, intro, "kill"});
  };
  {
    FileStore first(file, {}, files, rising);
    first.write_int(kSaveData, 2);
    first.end_frame();
    ASSERT_EQ(first.status().state, SaveStatus::State::saved);
    progress = 2;
    files.locked_elsewhere = true;
    {
      FileStore second(file, {}, files, rising);
      second.write_int(kSaveData, 5);
      second.write_int(kFirstAnim, 2);
      second.end_frame();
      ASSERT_EQ(second.status().state, SaveStatus::State::elsewhere);
      progress = 5;
      intro = 2;
    }
    files.locked_elsewhere = false;
    first.real_frame(FileStore::kLockPollSeconds);
    ASSERT_EQ(first.read_int(kSaveData), 5);
  }
  ASSERT_GE(cuts.size(), 30u);
  for (std::size_t i = 0; i < cuts.size(); ++i) {
    SCOPED_TRACE(std::string(cuts[i].how) + " after operation " + std::to_string(i / 2 + 1));
    std::vector<std::string> said;
    FileStore reopened(
        file, [&](const std::string& m) { said.push_back(m); }, cuts[i].disk, rising);
    EXPECT_TRUE(said.empty()) << said[0];
    EXPECT_GE(reopened.read_int(kSaveData), cuts[i].progress);
    EXPECT_GE(reopened.read_int(kFirstAnim), cuts[i].intro);
    std::vector<std::string> names;
    ASSERT_TRUE(cuts[i].disk.list_dir(folder, names));
    for (const std::string& name : names)
      EXPECT_TRUE(name == "save.dat" || name == "save.dat.lock") << name;
  }
}

}  // namespace
}  // namespace kb::test
