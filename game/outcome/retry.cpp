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

void Retry::update() {
  // An empty ball reference can never be seen knocked out.
  if (!ball || ball->active_in_scene()) return;
  if (!control) return;
  control = false;
  play(anim, "FailedAnim");
  if (switchable(bullets.size())) set_all_active(bullets, false);
}

void Retry::failedanimup() {
  play(anim, "FailedAnim2");
}

void Retry::tryagain() {
  set_active(failed, true);
  // Pressed with no failure pending, try-again is a restart and the canvas comes back later.
  if (control)
    invoke("canvascontrol", 3.5f);
  else
    invoke("canvascontrol2", 2);
  play(anim, "FailedAnim2");
  invoke("controlmanager", 2);
}

void Retry::canvascontrol() {
  set_active(canvas, true);
}

void Retry::canvascontrol2() {
  set_active(canvas, true);
}

void Retry::controlmanager() {
  control = true;
  set_active(ball, true);
  set_position(ball, {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
  // Turrets come back only together with their firing objects, list for list.
  if (bullets.size() != guns.size() || !switchable(bullets.size())) return;
  set_all_active(bullets, true);
  set_all_active(guns, true);
}

}  // namespace kb
