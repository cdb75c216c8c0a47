#pragma once

// Reading and writing the game's own files: every file the game reads goes through
// read_file, every file it writes through OutputFile, so that no file state stops a read and
// no failed write goes unreported.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>

namespace kb {

// What reading a file gave: its bytes, or why it was refused in words that follow the file's
// name ("is a FIFO, not a regular file", "is larger than 64 KiB", "cannot be opened: ...").
struct FileRead {
  std::string bytes;
  std::string error;     // empty when the file was read whole
  bool missing = false;  // it does not exist (error says so too)
};

// Reads a regular file of at most `limit` bytes. The file is opened without blocking (a FIFO
// or a device answers at once) and refused unless it is a regular file; one larger than the
// limit is refused before anything of it is read, and one that grows past the limit while it
// is read is refused too.
FileRead read_file(const std::filesystem::path& file, std::size_t limit);

// A size in a message: 512 bytes, 64 KiB, 16 MiB.
std::string size_text(std::size_t bytes);

// A file written from the start (created, or emptied when it is there) through an ostream,
// keeping the first failure with its reason: the open, a write (a full disk), or the close.
// It opens without waiting: a FIFO, a folder or a socket in its place is refused and left as
// it is; a device (/dev/null) and the process's own streams (/dev/stdout) are written.
class OutputFile : public std::ostream {
 public:
  explicit OutputFile(const std::filesystem::path& file);
  ~OutputFile() override;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Writes out what is buffered and closes the file: nothing, or the first failure in one
  // line naming the file and the reason ("shot.png: cannot write: No space left on device").
  std::optional<std::string> close();

 private:
  // The stream's buffer over the file's descriptor.
  class Buffer : public std::streambuf {
   public:
    Buffer();
    bool flush_out();

    int fd = -1;
    int error = 0;          // errno of the first failure
    const char* step = "";  // what failed then: "open", "write" or "close"

   protected:
    int_type overflow(int_type c) override;
    int sync() override;

   private:
    char data_[1 << 16];
  };

  std::filesystem::path file_;
  std::string refusal_;  // why a file that is there is not written ("is a FIFO, ...")
  Buffer buffer_;
};

}  // namespace kb
