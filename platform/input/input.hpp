// platform/input: named axes and the on-screen stick.
#pragma once

#include <string>
#include <unordered_map>

namespace kb {

// Named axes in -1..1. Devices (the on-screen stick, keys, pads) or a replay set them; the
// scripts read them once per frame.
class Input {
 public:
  float axis(const std::string& name) const;
  void set_axis(const std::string& name, float value);
  void clear();

 private:
  std::unordered_map<std::string, float> axes_;
};

}  // namespace kb
