/*
 * Moves projectiles by position each frame and lets tags decide which contacts remove them.
 */
#include "game/hazards/straight_shots.hpp"

#include "game/hazards/hazard.hpp"
#include "platform/physics/physics.hpp"

namespace kb {

void StraightShot::update() {
  // Scaling by the frame time keeps the speed independent of the frame rate: at speed 5, a 0.02 s
  // frame moves 0.1 units.
  transform().move_along_x(speed * delta_time());
}

void StraightShot::remove() {
  scene().destroy(object());
}

void Bullet::on_collision_begin(GameObject& other) {
  if (other.compare_tag(kGroundTag)) remove();
  if (other.compare_tag(kBallTag)) other.set_active(false);
}

void FinaleBullet::on_collision_begin(GameObject& other) {
  if (other.compare_tag(kGroundTag)) remove();
}

void FinaleBullet::on_trigger_enter(Collider& other) {
  if (other.object().compare_tag(kPowerWaveTag)) remove();
}

}  // namespace kb
