#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>

#include "tests/support/store_fixture.hpp"

namespace kb::test {
namespace {

using TwoGames = StoreTest;

// One byte over a pipe, each way: the two processes take turns.
struct Pipe {
  int fds[2] = {-1, -1};
  Pipe() { EXPECT_EQ(::pipe(fds), 0); }
  ~Pipe() {
    ::close(fds[0]);
    ::close(fds[1]);
  }
  bool send() { return ::write(fds[1], "x", 1) == 1; }
  bool wait() {
    char c = 0;
    return ::read(fds[0], &c, 1) == 1;
  }
};

// The first game keeps the folder for as long as it runs; the second plays with the progress
// it found and keeps what it plays in memory, so that the first one's later progress is not
// replaced by its own. Once the first has gone the second takes the folder over: the higher
// of the two for every value that only rises, its own choice.
TEST_F(TwoGames, TheSecondTakesTheFolderOverOnceTheFirstHasGoneAndKeepsTheHigherProgress) {
  const std::set<std::string> rising(kRisingKeys.begin(), kRisingKeys.end());
  Pipe to_parent, to_child;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int code = 0;
    {
      FileStore first(
          file, [&](const std::string&) { code = 3; }, posix_file_ops(), rising);
      first.write_int(kProgress, 5);
      first.write_int(kChoice, 1);
      first.end_frame();
      if (!to_parent.send() || !to_child.wait()) code = 4;
      first.write_int(kProgress, 6);
      first.write_int(kChoice, 2);
      first.end_frame();
    }
    ::_exit(code);
  }
  ASSERT_TRUE(to_parent.wait());
  FileStore second(file, log(), posix_file_ops(), rising);
  EXPECT_FALSE(second.persistent());
  EXPECT_EQ(second.status().state, SaveStatus::State::elsewhere);
  EXPECT_EQ(second.read_int(kProgress), 5);
  second.write_int(kProgress, 3);  // the two games' progress rises each its own way
  second.write_int(kIntroSeen, 2);
  second.write_int(kChoice, 7);
  second.end_frame();
  second.real_frame(FileStore::kLockPollSeconds);
  EXPECT_EQ(saved(), (SaveValues{{kProgress, 5}, {kChoice, 1}}));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("another game is using the save folder " + dir.string()),
            std::string::npos)
      << messages[0];

  ASSERT_TRUE(to_child.send());
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  second.real_frame(FileStore::kLockPollSeconds);
  EXPECT_TRUE(second.persistent());
  EXPECT_EQ(second.status().state, SaveStatus::State::saved);
  const SaveValues merged = {{kProgress, 6}, {kChoice, 7}, {kIntroSeen, 2}};
  EXPECT_EQ(saved(), merged);
  // A later write of the second game's own lower progress keeps the first one's.
  second.write_int(kProgress, 4);
  second.end_frame();
  EXPECT_EQ(saved(), merged);
  second.write_int(kProgress, 7);
  second.end_frame();
  EXPECT_EQ(saved(kProgress), 7);
  EXPECT_EQ(messages.size(), 2u);
}

// A second game that closes before the first hands what rose over in a side record of its
// own: the first merges it, the higher of each rising value, at its next look, and removes the
// record once the save holds it. The second game's choice stays its own.
TEST_F(TwoGames, ASecondGameThatClosesFirstHandsWhatItPlayedToTheFirst) {
  const std::set<std::string> rising(kRisingKeys.begin(), kRisingKeys.end());
  FileStore first(file, log(), posix_file_ops(), rising);
  first.write_int(kProgress, 3);
  first.write_int(kChoice, 1);
  first.end_frame();
  {
    FileStore second(file, log(), posix_file_ops(), rising);
    second.write_int(kProgress, 2);  // what the level map writes again at start: not a rise
    second.end_frame();
    EXPECT_EQ(folder_names(), std::vector<std::string>{"save.dat"});
    second.write_int(kProgress, 4);
    second.write_int(kUnlock, 3);
    second.write_int(kChoice, 7);
    second.end_frame();
    EXPECT_EQ(second.status().state, SaveStatus::State::elsewhere);
    second.write_int(kIntroSeen, 2);  // in its own record, after it closed
  }
  first.real_frame(FileStore::kLockPollSeconds / 2);
  EXPECT_EQ(saved(kProgress), 3);  // not yet looked
  first.real_frame(FileStore::kLockPollSeconds / 2);
  const SaveValues merged = {{kProgress, 4}, {kUnlock, 3}, {kChoice, 1}, {kIntroSeen, 2}};
  EXPECT_EQ(saved(), merged);
  EXPECT_EQ(first.read_int(kProgress), 4);
  EXPECT_EQ(folder_names(), std::vector<std::string>{"save.dat"});
  first.write_int(kProgress, 3);  // the first game's own lower progress keeps the handed one
  first.end_frame();
  EXPECT_EQ(saved(), merged);
  EXPECT_EQ(messages.size(), 1u) << messages.back();  // the second game's "another game"
}

// A side record the disk refuses is said once and shown, kept in memory and written again.
TEST_F(TwoGames, AHandOverTheDiskRefusesIsShownAndTriedAgain) {
  const std::set<std::string> rising(kRisingKeys.begin(), kRisingKeys.end());
  FileStore first(file, log(), posix_file_ops(), rising);
  FullDisk disk;
  FileStore second(file, log(), disk, rising);
  second.write_int(kProgress, 4);
  second.end_frame();
  EXPECT_EQ(second.status().state, SaveStatus::State::failing);
  EXPECT_EQ(second.status().error, ENOSPC);
  second.real_frame(FileStore::kLockPollSeconds);
  disk.full = false;
  second.real_frame(FileStore::kLockPollSeconds);
  EXPECT_EQ(second.status().state, SaveStatus::State::elsewhere);
  first.real_frame(FileStore::kLockPollSeconds);
  EXPECT_EQ(saved(kProgress), 4);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[1].find("could not hand progress over to the game that holds " + dir.string() +
                             ": writing "),
            std::string::npos)
      << messages[1];
  EXPECT_NE(messages[1].find("No space left on device; it is kept in memory and tried again"),
            std::string::npos)
      << messages[1];
}

// Side records that a game left when it was killed, or that a game holding the folder took
// and did not finish with, are merged by the next game to hold the folder; one that cannot be
// read is left where it is with one line naming it.
TEST_F(TwoGames, LeftoverSideRecordsAreMergedAndUnreadableOnesLeftInPlace) {
  const std::set<std::string> rising(kRisingKeys.begin(), kRisingKeys.end());
  write_bytes(file, encode_save({{kProgress, 5}, {kChoice, 2}}));
  write_bytes(dir / "save.dat.side-77-dead", encode_save({{kProgress, 9}, {kChoice, 8}}));
  write_bytes(dir / "save.dat.taken-76-cut", encode_save({{kIntroSeen, 2}, {kProgress, 6}}));
  write_bytes(dir / "save.dat.side-78-bad", "not a save");
  ASSERT_EQ(::mkfifo((dir / "save.dat.side-79-fifo").c_str(), 0644), 0);
  write_bytes(dir / "save.dat.side-80-x.tmp-80-0", "half a record");
  write_bytes(dir / "save.dat.sidecar", "not a record");
  {
    FileStore holder(file, log(), posix_file_ops(), rising);
    EXPECT_EQ(saved(), (SaveValues{{kProgress, 9}, {kChoice, 2}, {kIntroSeen, 2}}));
  }
  EXPECT_EQ(folder_names(),
            (std::vector<std::string>{"save.dat", "save.dat.sidecar", "save.dat.taken-78-bad",
                                      "save.dat.taken-79-fifo"}));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "progress handed over in " + (dir / "save.dat.taken-78-bad").string() +
                             " is damaged (bad format marker); it is left as it is");
  EXPECT_EQ(messages[1], "progress handed over in " + (dir / "save.dat.taken-79-fifo").string() +
                             " is a FIFO, not a regular file; it is left as it is");
}

// A page's lock goes to another tab that asks for it: the game that held it stops writing
// at once and takes the folder back, merged, once it is free again.
class HandedOver : public FileOps {
 public:
  bool given = false;
  bool still_locked(int) override { return !given; }
};

TEST_F(TwoGames, AGameThatHandsTheFolderOverStopsWritingAndTakesItBackLater) {
  const std::set<std::string> rising(kRisingKeys.begin(), kRisingKeys.end());
  HandedOver first_ops;
  FileStore first(file, log(), first_ops, rising);
  first.write_int(kProgress, 3);
  first.end_frame();
  first_ops.given = true;
  first.real_frame(0);
  EXPECT_EQ(first.status().state, SaveStatus::State::handed_over);
  {
    FileStore second(file, log(), posix_file_ops(), rising);
    EXPECT_TRUE(second.persistent());
    second.write_int(kProgress, 8);
    second.end_frame();
    first.write_int(kUnlock, 7);
    first.end_frame();
    EXPECT_EQ(saved(), (SaveValues{{kProgress, 8}}));
    first_ops.given = false;
    first.real_frame(FileStore::kLockPollSeconds);
    EXPECT_EQ(first.status().state, SaveStatus::State::handed_over);  // the second holds it
  }
  first.real_frame(FileStore::kLockPollSeconds);
  EXPECT_EQ(first.status().state, SaveStatus::State::saved);
  EXPECT_EQ(saved(), (SaveValues{{kProgress, 8}, {kUnlock, 7}}));
}

// Nobody else commits while a store holds the folder, so temporary files found then are
// stale; a store that does not hold it leaves them. (Two stores of one process exclude each
// other as two processes do.)
TEST_F(TwoGames, TheStoreThatHoldsTheFolderClearsTemporaryFilesThatACrashLeft) {
  const std::vector<std::string> others = {"other.tmp-1-0", "save.dat.corrupt-1", "save.dattmp-1"};
  for (const std::string& name : others) write_bytes(dir / name, "kept");
  write_bytes(dir / "save.dat.tmp-123-4", "half a commit");
  FileStore holder(file, log());
  EXPECT_EQ(folder_names(), others);
  write_bytes(dir / "save.dat.tmp-123-5", "the holder's own commit, under way");
  FileStore second(file, log());
  EXPECT_FALSE(second.persistent());
  EXPECT_TRUE(std::filesystem::exists(dir / "save.dat.tmp-123-5"));
}

// Where locks do nothing (a file system without them): every commit still goes through a
// temporary file of its own, so one game never renames the other's half-written file into
// place. Two processes commit as fast as they can while this one reads the file.
class NoLocks : public FileOps {
 public:
  int try_lock(const std::string&) override { return ::open("/dev/null", O_RDONLY); }
};

TEST_F(TwoGames, WithoutTheLockEachCommitStillReplacesTheFileWhole) {
  constexpr auto kFor = std::chrono::milliseconds(400);
  { FileStore(file, log()).write_int(kProgress, 1); }
  pid_t writers[2];
  for (pid_t& writer : writers) {
    writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer != 0) continue;
    NoLocks ops;
    FileStore store(
        file, [](const std::string&) {}, ops);
    const auto end = std::chrono::steady_clock::now() + kFor;
    for (int v = 2; std::chrono::steady_clock::now() < end; ++v) {
      store.write_int(kProgress, v);
      store.write_int(kChoice, v);
      store.end_frame();
    }
    ::_exit(0);
  }
  int reads = 0;
  for (const auto end = std::chrono::steady_clock::now() + kFor;
       std::chrono::steady_clock::now() < end; ++reads) {
    const DecodedSave read = decode_save(read_bytes(file));
    ASSERT_EQ(read.error, "") << "after " << reads << " reads";
    ASSERT_EQ(read.values.at(kProgress), read.values.count(kChoice) ? read.values.at(kChoice) : 1);
  }
  for (pid_t writer : writers) {
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  EXPECT_GT(reads, 0);
  EXPECT_GE(saved(kProgress), 2);  // the writers did write
  EXPECT_EQ(folder_names(), std::vector<std::string>{"save.dat"});
}

}  // namespace
}  // namespace kb::test
