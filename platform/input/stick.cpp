#include "platform/input/stick.hpp"

#include <algorithm>

namespace kb {

void OnScreenStick::on_active_changed(bool active) {
  // A stick that vanishes under the finger (level 20 hides the controls) lets go.
  if (!active) {
    knob = {};
    held = false;
  }
}

void OnScreenStick::reflect(ClassBuilder<OnScreenStick>& c) {
  c.field("dead_zone", &OnScreenStick::dead_zone);
}

Vec2 stick_axes(Vec2 offset, float dead_zone) {
  const float length = offset.length();
  dead_zone = std::clamp(dead_zone, 0.0f, 0.95f);
  if (length <= dead_zone) return {};
  const float push = (std::min(length, 1.0f) - dead_zone) / (1 - dead_zone);
  return offset * (push / length);
}

}  // namespace kb
