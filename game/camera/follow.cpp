#include "game/camera/follow.hpp"

#include <algorithm>
#include <cmath>

namespace kb {

void OffsetFollower::update() {
  if (!followed || !follower) return;
  const Vec3 p = followed->position();
  follower->set_position({p.x + static_cast<float>(offset_x), p.y + static_cast<float>(offset_y),
                          p.z + static_cast<float>(offset_z)});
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
