#pragma once

// What every harness shares: the input as text, a scratch file for loaders that read files,
// and the checks that make a wrong refusal a finding as well as a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace kb::fuzz {

inline std::string_view text_of(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The game's content folder, where the harnesses find the prefabs and maps seeds refer to.
inline std::filesystem::path content_dir() {
  return std::filesystem::path(KB_SOURCE_DIR) / "content";
}

// A file of this process's own (parallel fuzzers do not share one) holding the input.
inline std::filesystem::path scratch_file(const char* name, std::string_view text) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("knockball-fuzz-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / name;
  std::ofstream(file, std::ios::binary)
      .write(text.data(), static_cast<std::streamsize>(text.size()));
  return file;
}

// A property every input must keep; breaking it is reported like a crash.
inline void expect(bool holds, const char* what, std::string_view detail) {
  if (holds) return;
  std::fprintf(stderr, "fuzz: %s: %.*s\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

// A refusal is one line, names `file` first and quotes only short pieces of the input.
inline void expect_message(std::string_view message, std::string_view file) {
  expect(message.substr(0, file.size()) == file, "the message does not start with the file",
         message);
  expect(message.find('\n') == std::string_view::npos, "the message is not one line", message);
  expect(message.size() < file.size() + 700, "the message is too long", message.substr(0, 2000));
}

}  // namespace kb::fuzz
