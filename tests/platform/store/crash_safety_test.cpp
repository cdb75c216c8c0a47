#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <thread>

#include "tests/support/store_fixture.hpp"

namespace kb::test {
namespace {

// Every key holds the same value in a state the game could have committed; -1 otherwise.
int whole_state(const SaveValues& values) {
  const auto value = [&](const char* key) {
    auto it = values.find(key);
    return it == values.end() ? 0 : it->second;
  };
  for (const char* key : kKeys)
    if (value(key) != value(kKeys[0])) return -1;
  return value(kKeys[0]);
}

int whole_state(const FileStore& store) {
  SaveValues values;
  for (const char* key : kKeys) values[key] = store.read_int(key);
  return whole_state(values);
}

void write_state(FileStore& store, int v) {
  for (const char* key : kKeys) store.write_int(key, v);
}

// Counts the steps of each commit and fails the one numbered fail_at (from 0), the way a
// full disk or a pulled card would: a write gets half its bytes out before it fails.
class FailingOps : public FileOps {
 public:
  int fail_at = -1;
  int step = 0;
  bool failed = false;

  int create_new(const std::string& path) override {
    return fails() ? -1 : FileOps::create_new(path);
  }
  bool write_all(int fd, const char* data, std::size_t size) override {
    if (!fails()) return FileOps::write_all(fd, data, size);
    FileOps::write_all(fd, data, size / 2);
    errno = ENOSPC;
    return false;
  }
  bool sync(int fd) override { return !fails() && FileOps::sync(fd); }
  bool close(int fd) override { return FileOps::close(fd) && !fails(); }
  bool rename(const std::string& from, const std::string& to) override {
    return !fails() && FileOps::rename(from, to);
  }
  bool sync_dir(const std::string& dir) override { return !fails() && FileOps::sync_dir(dir); }

 private:
  bool fails() {
    if (step++ != fail_at) return false;
    failed = true;
    errno = EIO;
    return true;
  }
};

using CrashSafetyTest = StoreTest;

// The steps of one commit: open, write, flush, close, rename, flush the folder.
TEST_F(CrashSafetyTest, AFailureAtAnyStepOfACommitLeavesTheOldStateOrTheNewOne) {
  constexpr int kRenameStep = 4;
  int steps_tried = 0;
  for (int fail_at = 0;; ++fail_at) {
    SCOPED_TRACE("failing step " + std::to_string(fail_at));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    messages.clear();
    {
      FileStore old_state(file);
      write_state(old_state, 1);
    }
    FailingOps ops;
    ops.fail_at = fail_at;
    FileStore store(file, log(), ops);
    write_state(store, 2);
    store.end_frame();
    if (!ops.failed) break;
    ++steps_tried;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(file.string()), std::string::npos) << messages[0];

    EXPECT_EQ(decode_save(read_bytes(file)).error, "");
    EXPECT_EQ(whole_state(saved()), fail_at <= kRenameStep ? 1 : 2);
    EXPECT_EQ(folder_names(), std::vector<std::string>{"save.dat"});

    // The same step failing on the next change is not reported again; once the disk
    // recovers, the next change saves everything.
    ops.step = 0;
    write_state(store, 3);
    store.end_frame();
    EXPECT_EQ(messages.size(), 1u);
    ops.fail_at = -1;
    write_state(store, 4);
    store.end_frame();
    EXPECT_EQ(whole_state(saved()), 4);
  }
  EXPECT_EQ(steps_tried, 6);
}

// A child commits whole states 1, 2, 3, ... as fast as it can and is killed at random
// moments; after every kill the file holds one whole state, never older than the last one
// seen. Every other round waits for the child's first commit, so the states keep rising.
TEST_F(CrashSafetyTest, KillingTheProcessMidCommitLeavesOneWholeState) {
  constexpr int kRounds = 120;
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> delay_us(0, 3000);
  int last = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipe_fds[0]);
      FileStore store(file, [](const std::string&) { ::_exit(3); });
      int v = whole_state(store);
      if (v < 0) ::_exit(4);
      if (::write(pipe_fds[1], "L", 1) != 1) ::_exit(5);  // loaded
      for (bool first = true;; first = false) {
        write_state(store, ++v);
        store.end_frame();
        if (first && ::write(pipe_fds[1], "C", 1) != 1) ::_exit(5);  // committed once
      }
    }
    ::close(pipe_fds[1]);
    char signal = 0;
    ASSERT_EQ(::read(pipe_fds[0], &signal, 1), 1);
    if (round % 2 == 1) {
      ASSERT_EQ(::read(pipe_fds[0], &signal, 1), 1);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(pipe_fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);

    FileStore reloaded(file, log());
    const int now = whole_state(reloaded);
    ASSERT_TRUE(messages.empty()) << messages[0];
    ASSERT_GE(now, round % 2 == 1 ? last + 1 : last);
    last = now;
  }
  EXPECT_GE(last, kRounds / 2);
}

}  // namespace
}  // namespace kb::test
