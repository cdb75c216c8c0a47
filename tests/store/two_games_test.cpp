#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "game/progress/save_keys.hpp"
#include "tests/store/store_fixture.hpp"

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
// it found and writes nothing, so the first one's later progress is not replaced by its own.
TEST_F(TwoGames, TheSecondOnOneFolderPlaysWithoutSavingAndSaysSoOnce) {
  Pipe to_parent, to_child;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int code = 0;
    {
      FileStore first(file, [&](const std::string&) { code = 3; });
      first.write_int(kSaveData, 5);
      first.end_frame();
      if (!to_parent.send() || !to_child.wait()) code = 4;
      first.write_int(kSaveData, 6);
      first.end_frame();
      if (!to_parent.send() || !to_child.wait()) code = 4;
    }
    ::_exit(code);
  }
  ASSERT_TRUE(to_parent.wait());
  {
    FileStore second(file, log());
    EXPECT_FALSE(second.persistent());
    EXPECT_EQ(second.read_int(kSaveData), 5);
    second.write_int(kSaveData, 2);
    second.write_int(kBallData, 3);
    second.end_frame();
    ASSERT_TRUE(to_child.send());
    ASSERT_TRUE(to_parent.wait());
    EXPECT_EQ(saved(), (SaveValues{{kSaveData, 6}}));
    second.write_int(kSaveData, 3);
    second.end_frame();
  }
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("another game is using the save folder " + dir.string()),
            std::string::npos)
      << messages[0];
  EXPECT_EQ(saved(), (SaveValues{{kSaveData, 6}}));

  // Once the first has gone, the next game has the folder.
  ASSERT_TRUE(to_child.send());
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  FileStore next(file, log());
  EXPECT_TRUE(next.persistent());
  EXPECT_EQ(next.read_int(kSaveData), 6);
  next.write_int(kSaveData, 7);
  next.end_frame();
  EXPECT_EQ(saved(kSaveData), 7);
  EXPECT_EQ(messages.size(), 1u);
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
  { FileStore(file, log()).write_int(kSaveData, 1); }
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
      store.write_int(kSaveData, v);
      store.write_int(kBallData, v);
      store.end_frame();
    }
    ::_exit(0);
  }
  int reads = 0;
  for (const auto end = std::chrono::steady_clock::now() + kFor;
       std::chrono::steady_clock::now() < end; ++reads) {
    const DecodedSave read = decode_save(read_bytes(file));
    ASSERT_EQ(read.error, "") << "after " << reads << " reads";
    ASSERT_EQ(read.values.at(kSaveData),
              read.values.count(kBallData) ? read.values.at(kBallData) : 1);
  }
  for (pid_t writer : writers) {
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  EXPECT_GT(reads, 0);
  EXPECT_GE(saved(kSaveData), 2);  // the writers did write
  EXPECT_EQ(folder_names(), std::vector<std::string>{"save.dat"});
}

}  // namespace
}  // namespace kb::test
