#include <sys/stat.h>

#include <functional>

#include "platform/store/save_format.hpp"
#include "tests/support/store_fixture.hpp"

namespace kb::test {
namespace {

// Fails the chosen calls with the chosen error (0: the call works); every other call goes to
// the real file system.
class BrokenOps : public FileOps {
 public:
  int read_error = 0;
  int create_error = 0;
  int rename_error = 0;

  Read read_all(const std::string& path, std::string& out) override {
    if (!read_error) return FileOps::read_all(path, out);
    out = std::string("cannot be read: ") + std::strerror(read_error);
    return Read::refused;
  }
  int create_new(const std::string& path) override {
    if (!create_error) return FileOps::create_new(path);
    errno = create_error;
    return -1;
  }
  bool rename(const std::string& from, const std::string& to) override {
    if (!rename_error) return FileOps::rename(from, to);
    errno = rename_error;
    return false;
  }
};

bool mentions(const std::string& message, const std::string& part) {
  return message.find(part) != std::string::npos;
}

const std::string kGood = encode_save({{kProgress, 9}, {kChoice, 6}});

// A way in which save.dat, holding progress, cannot be read or is refused: made for real
// where it can be, through the file calls where it cannot (an input/output error).
struct Unreadable {
  const char* name;
  std::string said;  // what the message says of it
  std::function<void(const std::filesystem::path& file, BrokenOps&)> make;
  // Makes it readable again, where it still holds kGood.
  std::function<void(const std::filesystem::path& file)> undo;
  bool needs_non_root = false;  // root reads whatever the permissions say
};

void PrintTo(const Unreadable& u, std::ostream* out) {
  *out << u.name;
}

class UnreadableSave : public StoreTest, public ::testing::WithParamInterface<Unreadable> {};

TEST_P(UnreadableSave, IsLeftAsItIsAndTheGamePlaysOnInMemorySayingSoOnce) {
  const Unreadable& u = GetParam();
  if (u.needs_non_root && ::geteuid() == 0) GTEST_SKIP() << "root reads a file without permission";
  BrokenOps ops;
  u.make(file, ops);
  {
    FileStore store(file, log(), ops);
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(store.read_int(kProgress), 0);
    for (int level = 2; level <= 4; ++level) {
      store.write_int(kProgress, level);
      store.end_frame();
    }
    EXPECT_EQ(store.read_int(kProgress), 4);
  }
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(mentions(messages[0], file.string())) << messages[0];
  EXPECT_TRUE(mentions(messages[0], u.said)) << messages[0];
  EXPECT_TRUE(mentions(messages[0], "left as it is")) << messages[0];
  EXPECT_EQ(folder_names(), std::vector<std::string>{"save.dat"});
  if (!u.undo) return;
  u.undo(file);
  EXPECT_EQ(FileStore(file).read_int(kProgress), 9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableSave,
    ::testing::Values(
        Unreadable{"FolderInItsPlace",
                   "is a folder, not a regular file",
                   [](const auto& file, BrokenOps&) { std::filesystem::create_directory(file); },
                   {}},
        Unreadable{"NoPermissionToReadIt", std::strerror(EACCES),
                   [](const auto& file, BrokenOps&) {
                     write_bytes(file, kGood);
                     ::chmod(file.c_str(), 0);
                   },
                   [](const auto& file) { ::chmod(file.c_str(), 0644); }, true},
        Unreadable{"InputOutputError", std::strerror(EIO),
                   [](const auto& file, BrokenOps& ops) {
                     write_bytes(file, kGood);
                     ops.read_error = EIO;
                   },
                   [](const auto&) {}},
        // Opening it must not wait for a writer that never comes.
        Unreadable{"FifoInItsPlace",
                   "is a FIFO, not a regular file",
                   [](const auto& file, BrokenOps&) { ::mkfifo(file.c_str(), 0644); },
                   {}},
        // It would never end.
        Unreadable{"LinkToAnEndlessDevice",
                   "is a character device, not a regular file",
                   [](const auto& file, BrokenOps&) {
                     std::filesystem::create_symlink("/dev/zero", file);
                   },
                   {}},
        // Refused by its size, before any of its 2 GB is read; the progress at its start
        // is there again once it is cut back.
        Unreadable{"TwoGigabytesSparse", "is larger than 64 KiB",
                   [](const auto& file, BrokenOps&) {
                     write_bytes(file, kGood);
                     std::filesystem::resize_file(file, std::uintmax_t{2} << 30);
                   },
                   [](const auto& file) { std::filesystem::resize_file(file, kGood.size()); }}),
    [](const auto& test) { return std::string(test.param.name); });

// The same header and body under a later version number.
std::string as_version(std::string bytes, std::uint8_t version) {
  bytes[4] = static_cast<char>(version);
  return bytes;
}

using SaveFromANewerGame = StoreTest;

// A later game may have kept this layout (its values are used) or changed it (nothing can be
// used); either way the file is its, and stays as it is.
TEST_F(SaveFromANewerGame, IsPlayedWithWhereItReadsAndNeverWrittenOver) {
  const std::vector<std::pair<std::string, int>> cases = {
      {as_version(kGood, 2), 9},
      {as_version(kGood.substr(0, 16) + "a body laid out another way", 200), 0},
  };
  for (const auto& [bytes, progress] : cases) {
    SCOPED_TRACE(progress);
    messages.clear();
    write_bytes(file, bytes);
    {
      FileStore store(file, log());
      EXPECT_FALSE(store.persistent());
      EXPECT_EQ(store.read_int(kProgress), progress);
      store.write_int(kProgress, 12);
      store.end_frame();
      EXPECT_EQ(store.read_int(kProgress), 12);
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(mentions(messages[0], "newer version")) << messages[0];
    EXPECT_TRUE(mentions(messages[0], file.string())) << messages[0];
    EXPECT_EQ(read_bytes(file), bytes);
    EXPECT_EQ(folder_names(), std::vector<std::string>{"save.dat"});
  }
}

using DamagedSave = StoreTest;

TEST_F(DamagedSave, ThatCannotBeMovedAsideIsLeftAloneAndTheGameRunsInMemory) {
  write_bytes(file, "junk");
  BrokenOps ops;
  ops.rename_error = EROFS;
  {
    FileStore store(file, log(), ops);
    EXPECT_FALSE(store.persistent());
    store.write_int(kProgress, 3);
    store.end_frame();
    EXPECT_EQ(store.read_int(kProgress), 3);
  }
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(read_bytes(file), "junk");
  EXPECT_EQ(folder_names(), std::vector<std::string>{"save.dat"});
}

using FailingSave = StoreTest;

// A disk that fails in two ways by turns, frame after frame: each way is said once, and
// nothing is lost once it works again.
TEST_F(FailingSave, IsReportedOncePerKindOfFailure) {
  BrokenOps ops;
  FileStore store(file, log(), ops);
  for (int frame = 0; frame < 10; ++frame) {
    ops.create_error = frame % 2 ? ENOSPC : 0;
    ops.rename_error = frame % 2 ? 0 : EIO;
    store.write_int(kProgress, frame);
    store.end_frame();
  }
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_TRUE(mentions(messages[0], std::strerror(EIO))) << messages[0];
  EXPECT_TRUE(mentions(messages[1], std::strerror(ENOSPC))) << messages[1];
  EXPECT_FALSE(std::filesystem::exists(file));
  ops.create_error = ops.rename_error = 0;
  store.write_int(kChoice, 4);
  store.end_frame();
  const DecodedSave saved = decode_save(read_bytes(file));
  EXPECT_EQ(saved.values, (SaveValues{{kProgress, 9}, {kChoice, 4}}));
  EXPECT_EQ(messages.size(), 2u);
  EXPECT_EQ(folder_names(), std::vector<std::string>{"save.dat"});
}

}  // namespace
}  // namespace kb::test
