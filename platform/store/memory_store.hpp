// The saved progress in memory only.
#pragma once

#include <map>

#include "platform/store/store.hpp"

namespace kb {

// A store that lives as long as the process: tests, and the game when no folder is writable.
class MemoryStore : public Store {
 public:
  int read_int(const std::string& key, int default_value) const override {
    auto it = values_.find(key);
    return it == values_.end() ? default_value : it->second;
  }
  void write_int(const std::string& key, int value) override { values_[key] = value; }
  std::map<std::string, int> values() const override { return values_; }

 private:
  std::map<std::string, int> values_;
};

}  // namespace kb
