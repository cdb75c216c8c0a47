#include "game/hazards/contact_hazards.hpp"

#include "game/hazards/hazard.hpp"
#include "platform/physics/physics.hpp"

namespace kb {

namespace {

bool is_ball(const Collider& collider) {
  return collider.object().compare_tag(kBallTag);
}

}  // namespace

void DestroyTuzak::on_collision_begin(GameObject& other) {
  if (other.compare_tag(kBallTag)) set_active(ball, false);
}

void FireGun::on_collision_begin(GameObject& other) {
  if (other.compare_tag(kBallTag)) other.set_active(false);
}

void FireGun2::on_trigger_enter(Collider& other) {
  if (is_ball(other)) set_active(firebullet, true);
}

void FireGun2::on_trigger_exit(Collider& other) {
  if (is_ball(other)) set_active(firebullet, false);
}

void GucDalgasi::on_trigger_enter(Collider& other) {
  if (other.object().compare_tag(kPowerWaveTag)) other.object().set_active(false);
}

void BoxTransport::boxretry() {
  if (box1) box1->transform().set_position(boxVect);
}

}  // namespace kb
