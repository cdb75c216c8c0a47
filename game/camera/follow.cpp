#include "game/camera/follow.hpp"

#include <algorithm>
#include <cmath>

namespace kb {

void Follow::update() {
  if (!Followed || !Follower) return;
  const Vec3 p = Followed->position();
  Follower->set_position(
      {p.x + static_cast<float>(a), p.y + static_cast<float>(b), p.z + static_cast<float>(c)});
}

void LookAt::update() {
  if (!target) return;
  const Vec3 d = target->position() - transform().position();
  const float wanted = arc_tangent2(d.y, d.x) * kRadToDeg;
  // A rotation about z eases along the shorter way round; a fraction past 1 lands on it.
  const float t = std::clamp(speed * delta_time(), 0.0f, 1.0f);
  const float current = transform().rotation();
  transform().set_rotation(current + wrap_degrees(wanted - current) * t);
}

}  // namespace kb
