#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/file_store.hpp"

namespace kb::test {

// A fresh folder per test holding save.dat, and the store messages said so far.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = std::filesystem::temp_directory_path() / ("kb-store-" + std::to_string(::getpid()) + "-" +
                                                    info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    file = dir / "save.dat";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  StoreLog log() {
    return [this](const std::string& m) { messages.push_back(m); };
  }
  // The names in the folder, sorted: shows stray temporary or set-aside files.
  std::vector<std::string> folder_names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path dir;
  std::filesystem::path file;
  std::vector<std::string> messages;
};

}  // namespace kb::test
