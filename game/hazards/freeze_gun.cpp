#include "game/hazards/freeze_gun.hpp"

#include "game/hazards/hazard.hpp"

namespace kb {

namespace {

constexpr float kFrozenSpeedCap = 1.5f;
constexpr float kFreezeSeconds = 2;
// The cap after a freeze is always this, whatever the ball had before.
constexpr float kThawedSpeedCap = 6;

}  // namespace

void ElectricGun::start() {
  Ball = scene().find_with_tag(kBallTag);
}

void ElectricGun::on_collision_begin(GameObject& other) {
  if (other.compare_tag(kGroundTag)) Freeze();
  if (other.compare_tag(kBallTag)) FreezeAmmo();
}

void ElectricGun::Freeze() {
  scene().destroy(object());
}

void ElectricGun::FreezeAmmo() {
  // The spent shot waits, inactive, for its own thaw.
  object().set_active(false);
  invoke("Back", kFreezeSeconds);
  set_ball_speed_cap(kFrozenSpeedCap);
}

void ElectricGun::Back() {
  set_ball_speed_cap(kThawedSpeedCap);
  scene().destroy(object());
}

void ElectricGun::set_ball_speed_cap(float cap) {
  // A shot fired while the ball was knocked out found no ball, and slows nothing.
  if (!Ball) return;
  if (auto* motion = Ball->get<BallMv2D>()) motion->maxVelocity = cap;
}

}  // namespace kb
