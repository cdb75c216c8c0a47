#include "game/hazards/turrets.hpp"

namespace kb {

void TurretTimer::start() {
  TimeBtwShoots = startTimeBtwShoots;
}

void TurretTimer::update() {
  if (TimeBtwShoots <= 0) {
    fire();
    TimeBtwShoots = startTimeBtwShoots;
  } else {
    TimeBtwShoots -= delta_time();
  }
}

void TurretTimer::clone_ammo(const GameObject* ammo) {
  // A turret without a template fires nothing.
  if (!ammo) return;
  scene().instantiate(*ammo, transform().position(), transform().rotation());
}

void ShootingScript4::fire() {
  // The timer rearms now; the shot itself comes later, from wherever the turret is then.
  invoke("shot", static_cast<float>(a));
}

}  // namespace kb
