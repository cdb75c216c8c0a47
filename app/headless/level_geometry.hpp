// A level's solid boxes and the geometry a tool reads from them.
#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/scene/scene.hpp"

namespace kb {

// An upright box in world units.
struct WorldBox {
  float x0, y0, x1, y1;

  bool contains(float x, float y, float margin = 0) const {
    return x > x0 + margin && x < x1 - margin && y > y0 + margin && y < y1 - margin;
  }
  // Whether two boxes meet, touching edges (within a tenth of a unit) included.
  bool meets(const WorldBox& b) const;
};

// The world box of an object's solid (not sensor) box collider, turned by its rotation in
// quarter turns only.
std::optional<WorldBox> collider_box(const GameObject& o);
// The world box of an object's sprite, upright.
std::optional<WorldBox> sprite_box(const GameObject& o);

// The object and every object below it, parents first.
void walk(const GameObject& o, const std::function<void(const GameObject&)>& visit);

// Every solid box of a level: what the ball stands on, bumps into and shots end on.
std::vector<std::pair<const GameObject*, WorldBox>> solid_boxes(const GameObject& level);

}  // namespace kb
