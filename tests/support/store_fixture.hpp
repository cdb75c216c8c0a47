#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/store/file_store.hpp"
#include "platform/store/save_format.hpp"

namespace kb::test {

// The keys the store's tests keep, shaped as a game's progress: values that only ever rise
// (the highest level opened, unlocks, an intro seen) and a choice that may go either way.
inline constexpr const char* kProgress = "Progress";
inline constexpr const char* kChoice = "Choice";
inline constexpr const char* kUnlock = "Unlock";
inline constexpr const char* kIntroSeen = "IntroSeen";
inline constexpr std::array<const char*, 7> kKeys = {kProgress, kChoice, "UnlockA", "UnlockB",
                                                     "UnlockC", kUnlock, kIntroSeen};
inline constexpr std::array<const char*, 6> kRisingKeys = {kProgress, "UnlockA", "UnlockB",
                                                           "UnlockC", kUnlock,   kIntroSeen};

inline std::string read_bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void write_bytes(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// A fresh folder per test holding save.dat (and save.dat.lock, the lock file that every store
// leaves behind), and the store messages said so far.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = std::filesystem::temp_directory_path() / ("kb-store-" + std::to_string(::getpid()) + "-" +
                                                    info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    file = dir / "save.dat";
    lock = dir / "save.dat.lock";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  StoreLog log() {
    return [this](const std::string& m) { messages.push_back(m); };
  }
  // What save.dat holds, read without a store (which would find the folder taken while
  // another store is open); nothing when it is not a valid save.
  SaveValues saved() const { return decode_save(read_bytes(file)).values; }
  int saved(const std::string& key) const {
    const SaveValues values = saved();
    auto it = values.find(key);
    return it == values.end() ? 0 : it->second;
  }

  // The names in the folder but the lock file, sorted: shows stray temporary or set-aside
  // files.
  std::vector<std::string> folder_names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (e.path() != lock) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path dir;
  std::filesystem::path file;
  std::filesystem::path lock;
  std::vector<std::string> messages;
};

// A disk that is full until told otherwise: a write gets part of its bytes out, then ENOSPC.
class FullDisk : public FileOps {
 public:
  bool full = true;
  bool write_all(int fd, const char* data, std::size_t size) override {
    if (!full) return FileOps::write_all(fd, data, size);
    FileOps::write_all(fd, data, size / 2);
    errno = ENOSPC;
    return false;
  }
};

}  // namespace kb::test
