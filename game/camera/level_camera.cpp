#include "game/camera/level_camera.hpp"

#include <algorithm>

namespace kb {

namespace {

// Where the follow point switches from the fixed height to riding above the ball.
constexpr float kClimbStartX = 1317.75f;
constexpr float kFlatHeight = 1.293444f;
constexpr float kAboveBall = 3;
// The height the camera is pulled to while the ball is knocked out.
constexpr float kRestHeight = 1.5f;

// One per-frame smoothing step, not scaled by the frame time.
void smooth_toward(Transform& cam, Vec3 target, float speed) {
  const float t = std::clamp(speed, 0.0f, 1.0f);
  const Vec3 p = cam.position();
  cam.set_position(
      {p.x + (target.x - p.x) * t, p.y + (target.y - p.y) * t, p.z + (target.z - p.z) * t});
}

void set_x(Transform* display, float x) {
  if (!display) return;
  const Vec3 p = display->position();
  display->set_position({x, p.y, p.z});
}

// The try-again and level-complete displays always stand at the camera's x.
void carry_displays(const Transform& cam, Transform* tryagain, Transform* levelcomp) {
  const float x = cam.position().x;
  set_x(tryagain, x);
  set_x(levelcomp, x);
}

}  // namespace

void BallCamera::late_update() {
  if (!camera) return;
  if (ball) {
    const Vec3 c = camera->position();
    smooth_toward(*camera, {ball->position().x, c.y, c.z}, smoothing);
  }
  carry_displays(*camera, try_again_display, complete_display);
}

void ClimbCamera::late_update() {
  // Without a ball object there is nothing to be knocked out.
  const bool ball_out = ball_object && !ball_object->active_in_scene();
  if (camera && ball_out) {
    const Vec3 c = camera->position();
    camera->set_position({c.x, kRestHeight, c.z});
  }
  place_follow_point(ball_out);
  if (!camera) return;
  if (follow_point) {
    const Vec3 f = follow_point->position();
    smooth_toward(*camera, {f.x, f.y, camera->position().z}, smoothing);
  }
  carry_displays(*camera, try_again_display, complete_display);
}

void ClimbCamera::place_follow_point(bool ball_out) {
  if (!ball || !follow_point) return;
  const Vec3 b = ball->position();
  // Both comparisons are strict: exactly at the switch the point keeps where it was.
  if (b.x < kClimbStartX)
    follow_point->set_position({b.x, kFlatHeight, follow_point->position().z});
  if (b.x > kClimbStartX) {
    follow_point->set_position({b.x, b.y + kAboveBall, follow_point->position().z});
    if (ball_out && camera) follow_point->set_position({b.x, kRestHeight, camera->position().z});
  }
}

}  // namespace kb
