#include "game/hazards/turrets.hpp"

namespace kb {

void TurretTimer::start() {
  time_to_shot = shot_interval;
}

void TurretTimer::update() {
  if (time_to_shot <= 0) {
    fire();
    time_to_shot = shot_interval;
  } else {
    time_to_shot -= delta_time();
  }
}

void TurretTimer::clone_ammo(const GameObject* ammo) {
  // A turret without a template fires nothing.
  if (!ammo) return;
  scene().instantiate(*ammo, transform().position(), transform().rotation());
}

void StaggeredTurret::fire() {
  // The timer rearms now; the shot itself comes later, from wherever the turret is then.
  invoke("shot", static_cast<float>(delay_seconds));
}

}  // namespace kb
