// An animation clip's tracks: their values sampled at a time.
#include <algorithm>
#include <utility>

#include "platform/animation/animation.hpp"
#include "platform/physics/physics.hpp"
#include "platform/ui/ui.hpp"

namespace kb {

std::pair<std::size_t, std::size_t> Track::value_count(Property p) {
  switch (p) {
    case Property::Position:
    case Property::Scale:
      return {2, 3};
    case Property::Color:
      return {3, 4};
    case Property::Velocity:
      return {2, 2};
    default:
      return {1, 1};
  }
}

std::vector<float> Track::sample(float t) const {
  if (keys.empty()) return {};
  auto after = std::upper_bound(keys.begin(), keys.end(), t,
                                [](float time, const Key& k) { return time < k.time; });
  if (after == keys.begin()) return keys.front().value;
  const Key& a = *(after - 1);
  const bool steps = interpolation == Interpolation::Step || property == Property::Active;
  if (after == keys.end() || steps) return a.value;
  const Key& b = *after;
  const float f = (t - a.time) / (b.time - a.time);
  std::vector<float> v(std::min(a.value.size(), b.value.size()));
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = a.value[i] + (b.value[i] - a.value[i]) * f;
  return v;
}

namespace {

// Two numbers move x and y and leave z as it is.
Vec3 with_xy(Vec3 old, const std::vector<float>& v) {
  return {v[0], v[1], v.size() > 2 ? v[2] : old.z};
}

// Three numbers set the colour and leave the alpha as it is.
void write_color(Color& c, const std::vector<float>& v) {
  c = {v[0], v[1], v[2], v.size() > 3 ? v[3] : c.a};
}

template <class Fn>
void for_each_color(GameObject& o, Fn fn) {
  if (auto* s = o.get<SpriteDisplay>()) fn(s->tint);
  if (auto* l = o.get<TextLabel>()) fn(l->color);
}

}  // namespace

void Track::apply(float t) const {
  if (!target || keys.empty()) return;
  const std::vector<float> v = sample(t);
  // The loader checks the keys; a clip built in code with short keys writes nothing.
  if (v.size() < value_count(property).first) return;
  Transform& tr = target->transform();
  switch (property) {
    case Property::Active:
      target->set_active(v[0] != 0);
      break;
    case Property::Position:
      tr.set_local_position(with_xy(tr.local_position(), v));
      break;
    case Property::Scale:
      tr.set_local_scale(with_xy(tr.local_scale(), v));
      break;
    case Property::Rotation:
      tr.set_local_rotation(v[0]);
      break;
    case Property::Color:
      for_each_color(*target, [&](Color& c) { write_color(c, v); });
      break;
    case Property::Alpha:
      for_each_color(*target, [&](Color& c) { c.a = v[0]; });
      break;
    case Property::Velocity:
      if (auto* body = target->get<Body2D>()) body->set_velocity({v[0], v[1]});
      break;
  }
}

}  // namespace kb
