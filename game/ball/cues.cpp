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

void CueFlash::activejump() {
  set_active(anim, true);
  invoke("returncode", kCueSeconds);
}

void CueFlash::returncode() {
  set_active(anim, false);
}

void JumpFollow::start() {
  ball = find_ball(scene());
}

void JumpFollow::update() {
  place_under(ball, jumpanimm, kJumpCueOffset);
}

void DownFollow::start() {
  ball = find_ball(scene());
}

void DownFollow::update() {
  place_under(ball, downanim, kDownCueOffset);
}

}  // namespace kb
