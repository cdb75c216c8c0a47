// platform/store: the saved progress, in a crash-safe file or in memory.
#pragma once

#include <map>
#include <string>

namespace kb {

// Integers under string keys that survive restarts. Reads never fail: an absent key gives the
// default. Writes of one frame are made durable together at the end of that frame.
class Store {
 public:
  virtual ~Store() = default;
  virtual int read_int(const std::string& key, int default_value) const = 0;
  int read_int(const std::string& key) const { return read_int(key, 0); }
  virtual void write_int(const std::string& key, int value) = 0;
  // Every stored value, keys in ascending order.
  virtual std::map<std::string, int> values() const = 0;
};

}  // namespace kb
