// platform/input: named axes and the on-screen stick.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kb {

// Named axes in -1..1. Devices (the on-screen stick, keys, pads) or a replay set them; the
// scripts read them once per frame.
class Input {
 public:
  float axis(std::string_view name) const;
  void set_axis(std::string_view name, float value);
  void clear();

 private:
  // Two or three, read every frame: compared in a short list rather than hashed in a map.
  std::vector<std::pair<std::string, float>> axes_;
};

}  // namespace kb
