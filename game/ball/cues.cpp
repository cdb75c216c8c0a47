#include "game/ball/cues.hpp"

#include "game/ball/ball_motion.hpp"

namespace kb {

namespace {

constexpr float kCueSeconds = 0.3f;
constexpr Vec2 kJumpCueOffset{-0.05f, -0.45f};
constexpr Vec2 kDownCueOffset{0, -0.28f};

// The ball is found by its tag, whatever the scene set; without a ball the cue stays put.
Transform* find_ball(const Scene& scene) {
  GameObject* found = scene.find_with_tag(kBallTag);
  return found ? &found->transform() : nullptr;
}

void place_under(const Transform* ball, GameObject* cue, Vec2 offset) {
  if (!ball || !cue) return;
  const Vec3 p = ball->position();
  cue->transform().set_position({p.x + offset.x, p.y + offset.y, p.z});
}

}  // namespace

void CueFlash::flash() {
  set_active(cue, true);
  invoke("returncode", kCueSeconds);
}

void CueFlash::hide() {
  set_active(cue, false);
}

void JumpCueFollower::start() {
  ball = find_ball(scene());
}

void JumpCueFollower::update() {
  place_under(ball, cue, kJumpCueOffset);
}

void DownCueFollower::start() {
  ball = find_ball(scene());
}

void DownCueFollower::update() {
  place_under(ball, cue, kDownCueOffset);
}

}  // namespace kb
