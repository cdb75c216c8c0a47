#include "game/hazards/freeze_shot.hpp"

#include "game/hazards/hazard.hpp"

namespace kb {

namespace {

constexpr float kFrozenSpeedCap = 1.5f;
constexpr float kFreezeSeconds = 2;
// The cap after a freeze is always this, whatever the ball had before.
constexpr float kThawedSpeedCap = 6;

}  // namespace

void FreezeShot::start() {
  ball = scene().find_with_tag(kBallTag);
}

void FreezeShot::on_collision_begin(GameObject& other) {
  if (other.compare_tag(kGroundTag)) remove();
  if (other.compare_tag(kBallTag)) freeze_ball();
}

void FreezeShot::freeze_ball() {
  // The spent shot waits, inactive, for its own thaw.
  object().set_active(false);
  invoke("Back", kFreezeSeconds);
  set_ball_speed_cap(kFrozenSpeedCap);
}

void FreezeShot::thaw_ball() {
  set_ball_speed_cap(kThawedSpeedCap);
  remove();
}

void FreezeShot::set_ball_speed_cap(float cap) {
  // A shot fired while the ball was knocked out found no ball, and slows nothing.
  if (!ball) return;
  if (auto* motion = ball->get<BallMotion>()) motion->max_speed = cap;
}

}  // namespace kb
