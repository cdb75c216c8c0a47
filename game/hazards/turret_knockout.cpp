/*
 * Both kinds of contact lead to one knock-out, which swaps the gun for an explosion and hides that
 * explosion 2 seconds later. The gun stays off, as nothing here switches it back on.
 */
#include "game/hazards/turret_knockout.hpp"

#include "game/hazards/hazard.hpp"
#include "platform/physics/physics.hpp"

namespace kb {

namespace {

constexpr float kExplosionSeconds = 2;

}  // namespace

void TurretKnockout::on_collision_begin(GameObject& other) {
  if (other.compare_tag(kBallTag)) knock_out();
}

void TurretKnockout::on_trigger_enter(Collider& other) {
  if (other.object().compare_tag(kPowerWaveTag)) knock_out();
}

void TurretKnockout::knock_out() {
  set_active(explosion, true);
  set_active(gun, false);
  if (anim) anim->play("Explosion");
  invoke("gecikme", kExplosionSeconds);
}

void TurretKnockout::hide_explosion() {
  set_active(explosion, false);
}

}  // namespace kb
