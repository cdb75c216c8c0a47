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

void CamFallow::late_update() {
  if (!cam) return;
  if (ball) {
    const Vec3 c = cam->position();
    smooth_toward(*cam, {ball->position().x, c.y, c.z}, speed);
  }
  carry_displays(*cam, tryagain, levelcomp);
}

void CamFallow2::late_update() {
  // Without a ball object there is nothing to be knocked out.
  const bool ball_out = ball2 && !ball2->active_in_scene();
  if (cam && ball_out) {
    const Vec3 c = cam->position();
    cam->set_position({c.x, kRestHeight, c.z});
  }
  place_follow_point(ball_out);
  if (!cam) return;
  if (CamFlw) {
    const Vec3 f = CamFlw->position();
    smooth_toward(*cam, {f.x, f.y, cam->position().z}, speed);
  }
  carry_displays(*cam, tryagain, levelcomp);
}

void CamFallow2::place_follow_point(bool ball_out) {
  if (!ball || !CamFlw) return;
  const Vec3 b = ball->position();
  // Both comparisons are strict: exactly at the switch the point keeps where it was.
  if (b.x < kClimbStartX) CamFlw->set_position({b.x, kFlatHeight, CamFlw->position().z});
  if (b.x > kClimbStartX) {
    CamFlw->set_position({b.x, b.y + kAboveBall, CamFlw->position().z});
    if (ball_out && cam) CamFlw->set_position({b.x, kRestHeight, cam->position().z});
  }
}

}  // namespace kb
