/*
 * Works out upright world boxes from colliders and sprites, and gathers a level's solid ones by
 * walking its object tree.
 */
#include "app/headless/level_geometry.hpp"

#include <cmath>

#include "platform/physics/physics.hpp"
#include "platform/ui/ui.hpp"

namespace kb {

bool WorldBox::meets(const WorldBox& b) const {
  constexpr float kTouch = 0.1f;
  // With the heights overlapping, a box ending at x = 2 meets one starting at 2.05 but not one
  // starting at 2.2.
  return x0 <= b.x1 + kTouch && b.x0 <= x1 + kTouch && y0 <= b.y1 + kTouch && b.y0 <= y1 + kTouch;
}

std::optional<WorldBox> collider_box(const GameObject& o) {
  const auto* c = o.get<Collider>();
  if (!c || c->sensor || c->shape != Collider::Shape::Box) return std::nullopt;
  const Vec3 p = o.transform().position();
  const Vec3 s = o.transform().world_scale();
  // A mirrored object has a negative scale, which would turn the box inside out.
  float w = c->size.x * std::abs(s.x) / 2;
  float h = c->size.y * std::abs(s.y) / 2;
  // Width and height swap when the turn is nearer to a quarter than to none or a half: 90 gives
  // 135 and swaps, 30 gives 75 and 180 gives 45, which do not.
  if (std::fmod(std::abs(o.transform().rotation()) + 45.0f, 180.0f) > 90.0f) std::swap(w, h);
  return WorldBox{p.x - w, p.y - h, p.x + w, p.y + h};
}

std::optional<WorldBox> sprite_box(const GameObject& o) {
  const auto* s = o.get<SpriteDisplay>();
  if (!s) return std::nullopt;
  const Vec3 p = o.transform().position();
  const Vec3 k = o.transform().world_scale();
  const float w = s->size.x * std::abs(k.x) / 2, h = s->size.y * std::abs(k.y) / 2;
  return WorldBox{p.x - w, p.y - h, p.x + w, p.y + h};
}

void walk(const GameObject& o, const std::function<void(const GameObject&)>& visit) {
  visit(o);
  for (const GameObject* c : o.children()) walk(*c, visit);
}

std::vector<std::pair<const GameObject*, WorldBox>> solid_boxes(const GameObject& level) {
  std::vector<std::pair<const GameObject*, WorldBox>> solids;
  walk(level, [&](const GameObject& o) {
    if (const auto b = collider_box(o)) solids.push_back({&o, *b});
  });
  return solids;
}

}  // namespace kb
