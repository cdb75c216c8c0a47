/*
 * Each script here waits for a contact and checks the other object's tag before it switches an
 * object on or off; the box reset runs only when called.
 */
#include "game/hazards/contact_hazards.hpp"

#include "game/hazards/hazard.hpp"
#include "platform/physics/physics.hpp"

namespace kb {

namespace {

bool is_ball(const Collider& collider) {
  return collider.object().compare_tag(kBallTag);
}

}  // namespace

void Trap::on_collision_begin(GameObject& other) {
  // The touching object is only tested; the one switched off is the named `ball`.
  if (other.compare_tag(kBallTag)) set_active(ball, false);
}

void Flame::on_collision_begin(GameObject& other) {
  if (other.compare_tag(kBallTag)) other.set_active(false);
}

void FireZone::on_trigger_enter(Collider& other) {
  if (is_ball(other)) set_active(fire, true);
}

void FireZone::on_trigger_exit(Collider& other) {
  if (is_ball(other)) set_active(fire, false);
}

void PowerWaveStop::on_trigger_enter(Collider& other) {
  if (other.object().compare_tag(kPowerWaveTag)) other.object().set_active(false);
}

void BoxReset::reset() {
  if (box) box->transform().set_position(start_position);
}

}  // namespace kb
