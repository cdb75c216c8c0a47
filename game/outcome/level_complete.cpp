#include "game/outcome/level_complete.hpp"

#include "game/outcome/scene_refs.hpp"

namespace kb {

namespace {

constexpr std::size_t kMaxTurrets = 8;  // longer lists never complete

// A turret is knocked out when it is not active in the scene. An empty entry is not a turret
// that can be knocked out, so it holds the level open.
bool knocked_out(const GameObject* turret) {
  return turret && !turret->active_in_scene();
}

}  // namespace

void LevelCompletion::update() {
  // Only the first turret re-arms: a retry switches every turret on together.
  if (!guns.empty() && active_in_scene(guns[0])) armed = true;
  if (all_knocked_out() && armed) complete();
}

bool LevelCompletion::all_knocked_out() const {
  if (guns.empty() || guns.size() > kMaxTurrets) return false;
  for (const GameObject* turret : guns)
    if (!knocked_out(turret)) return false;
  return true;
}

void LevelCompletion::complete() {
  set_active(failed_display, false);
  play(anim, "LevelComplateAnim");
  set_active(controls, false);
  armed = false;
  set_active(next_lock, false);
}

void LevelCompletion::dismiss() {
  play(anim, "LevelComplateAnim2");
}

}  // namespace kb
