/*
 * Reads and writes real files, pipes, links and devices through the file helpers, and compares the
 * exact error texts. Failures come back as values and not as exceptions: a read carries its error
 * beside its bytes, and a write reports when it is closed. The devices used are those of Linux.
 */
#include "platform/files/files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace kb {
namespace {

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder;
    // anything left under that name is removed first.
    dir = std::filesystem::temp_directory_path() / ("kb-files-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(Files, OnlyARegularFileWithinTheLimitIsRead) {
  std::ofstream(dir / "abc") << "abc";
  ::mkfifo((dir / "fifo").c_str(), 0644);
  // The link is followed and judged by its target, an endless device that a read to the end would
  // never finish.
  std::filesystem::create_symlink("/dev/zero", dir / "zero");
  // The limit is inclusive: three bytes pass with a limit of 3 and are refused with 2.
  const struct {
    std::filesystem::path file;
    std::size_t limit;
    const char* error;
  } cases[] = {
      {dir / "abc", 3, ""},
      {dir / "abc", 2, "is larger than 2 bytes"},
      {dir / "none", 10, "cannot be opened: No such file or directory"},
      {dir, 10, "is a folder, not a regular file"},
      {dir / "fifo", 10, "is a FIFO, not a regular file"},
      {dir / "zero", 10, "is a character device, not a regular file"},
  };
  for (const auto& c : cases) {
    const FileRead read = read_file(c.file, c.limit);
    EXPECT_EQ(read.error, c.error) << c.file;
    EXPECT_EQ(read.bytes, read.error.empty() ? "abc" : "") << c.file;
    // Only the absent file counts as missing, which lets a caller tell it from one that is there
    // but cannot be read.
    EXPECT_EQ(read.missing, c.file == dir / "none") << c.file;
  }
  EXPECT_EQ(size_text(64 << 10), "64 KiB");
  EXPECT_EQ(size_text(16 << 20), "16 MiB");
}

TEST_F(Files, AWriteThatFailsIsToldWithTheFileAndTheReason) {
  const std::string big(200'000, 'x');  // more than the stream holds before it writes
  {
    OutputFile out(dir / "big");
    out << big;
    EXPECT_EQ(out.close(), std::nullopt);
  }
  std::ifstream in(dir / "big");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), big);

  OutputFile full("/dev/full");
  // Every write to this device fails for lack of space. The text overflows the buffer, so the
  // stream is already bad before it is closed, and closing still gives the first reason.
  full << big;
  EXPECT_FALSE(full.good());
  EXPECT_EQ(full.close(), "/dev/full: cannot write: No space left on device");

  // What is there and is no file is left as it is, at once: a FIFO would wait for a reader.
  ::mkfifo((dir / "fifo.png").c_str(), 0644);
  for (const auto& [target, kind] : {std::pair{dir / "fifo.png", "a FIFO"}, {dir, "a folder"}}) {
    OutputFile refused(target);
    EXPECT_FALSE(refused.good());
    EXPECT_EQ(refused.close(), target.string() + ": is " + kind + ", not a regular file");
  }
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo.png"));
  // Writing accepts a character device, while reading refuses one.
  OutputFile device("/dev/null");
  device << big;
  EXPECT_EQ(device.close(), std::nullopt);

  OutputFile nowhere(dir / "no-folder" / "f");
  EXPECT_FALSE(nowhere.good());
  EXPECT_EQ(nowhere.close(),
            (dir / "no-folder" / "f").string() + ": cannot open: No such file or directory");
}

}  // namespace
}  // namespace kb
