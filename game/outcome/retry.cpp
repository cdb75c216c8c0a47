#include "game/outcome/retry.hpp"

#include "game/outcome/scene_refs.hpp"

namespace kb {

namespace {

// The level's object lists are switched only when they hold 2 to 8 entries; other sizes are
// left as they are.
bool switchable(std::size_t count) {
  return count >= 2 && count <= 8;
}

void set_all_active(const std::vector<GameObject*>& objects, bool active) {
  for (GameObject* o : objects) set_active(o, active);
}

}  // namespace

void LevelRetry::update() {
  // An empty ball reference can never be seen knocked out.
  if (!ball || ball->active_in_scene()) return;
  if (!watching) return;
  watching = false;
  play(anim, "FailedAnim");
  if (switchable(bullets.size())) set_all_active(bullets, false);
}

void LevelRetry::dismiss_failure() {
  play(anim, "FailedAnim2");
}

void LevelRetry::try_again() {
  set_active(failed_display, true);
  // Pressed with no failure pending, try-again is a restart and the canvas comes back later.
  if (watching)
    invoke("canvascontrol", 3.5f);
  else
    invoke("canvascontrol2", 2);
  play(anim, "FailedAnim2");
  invoke("controlmanager", 2);
}

void LevelRetry::show_controls() {
  set_active(controls, true);
}

void LevelRetry::restart() {
  watching = true;
  set_active(ball, true);
  set_position(ball, {static_cast<float>(start_x), static_cast<float>(start_y),
                      static_cast<float>(start_z)});
  // Turrets come back only together with their firing objects, list for list.
  if (bullets.size() != guns.size() || !switchable(bullets.size())) return;
  set_all_active(bullets, true);
  set_all_active(guns, true);
}

}  // namespace kb
