/*
 * Keeps axis values in a flat list searched by name; setting clamps to -1..1 and overwrites or
 * appends, and an unset name reads as 0.
 */
#include "platform/input/input.hpp"

#include <algorithm>

namespace kb {

float Input::axis(std::string_view name) const {
  for (const auto& [n, value] : axes_)
    if (n == name) return value;
  return 0.0f;
}

void Input::set_axis(std::string_view name, float value) {
  value = std::clamp(value, -1.0f, 1.0f);
  for (auto& [n, v] : axes_)
    if (n == name) {
      v = value;
      return;
    }
  axes_.emplace_back(name, value);
}

void Input::clear() {
  axes_.clear();
}

}  // namespace kb
