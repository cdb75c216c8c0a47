#include "game/hazards/straight_shots.hpp"

#include "game/hazards/hazard.hpp"
#include "platform/physics/physics.hpp"

namespace kb {

void StraightShot::update() {
  transform().move_along_x(speed * delta_time());
}

void StraightShot::DestroyAmmo() {
  scene().destroy(object());
}

void ShootingScript2::on_collision_begin(GameObject& other) {
  if (other.compare_tag(kGroundTag)) DestroyAmmo();
  if (other.compare_tag(kBallTag)) other.set_active(false);
}

void Level20Shooting::on_collision_begin(GameObject& other) {
  if (other.compare_tag(kGroundTag)) DestroyAmmo();
}

void Level20Shooting::on_trigger_enter(Collider& other) {
  if (other.object().compare_tag(kPowerWaveTag)) DestroyAmmo();
}

}  // namespace kb
