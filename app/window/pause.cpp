/*
 * Opens a panel over the level in play and turns presses on it into presses of the scene's own
 * buttons. take() sees a press first and either handles it or leaves it to fire as usual. Work
 * that has to wait is only noted there, in save_asked_ and map_season_, and after_frame() carries
 * it out, so that must run after every frame.
 */
#include "app/window/pause.hpp"

#include <utility>

#include "platform/audio/audio.hpp"
#include "platform/script/lookup.hpp"
#include "platform/ui/ui.hpp"

namespace kb {

namespace {

// Runs what a button runs: through the player's input while it shows (so that a recording
// sees it), and its targets directly while it is hidden (the try-again button of a level
// still in play).
void run_targets(PlayerInput& input, GameObject* button) {
  Button* b = button ? button->get<Button>() : nullptr;
  if (!b || input.fire(*b)) return;
  for (const Button::Target& t : b->targets)
    if (t.object) call_method(*t.object, t.method);
}

// The first name not found leaves null, which run_targets() accepts and ignores.
GameObject* child_path(GameObject* o, std::initializer_list<const char*> path) {
  for (const char* name : path)
    if (o) o = o->find_child(name);
  return o;
}

// The object of that name at any depth under the root.
GameObject* descendant(GameObject* root, const std::string& name) {
  if (!root) return nullptr;
  if (GameObject* o = root->find_child(name)) return o;
  for (GameObject* child : root->children())
    if (GameObject* o = descendant(child, name)) return o;
  return nullptr;
}

}  // namespace

PausePanel::PausePanel(Session& session)
    : session_(session),
      root_(session.object("Pause")),
      menu_(session.object("level0")),
      levels_(session.level_objects()) {}

int PausePanel::level() const {
  // Level numbers are one above the index: an active levels_[11] gives 12. If several are active,
  // the lowest wins.
  for (std::size_t i = 0; i < levels_.size(); ++i)
    if (levels_[i] && levels_[i]->active_self()) return static_cast<int>(i) + 1;
  return 0;
}

bool PausePanel::owns(const GameObject& object) const {
  for (const GameObject* o = &object; o; o = o->parent())
    if (o == root_) return true;
  return false;
}

// For TryAgain and Retry the path is TryAgain, Box, Retry under the active level.
GameObject* PausePanel::level_button(const char* display, const char* name) const {
  const int n = level();
  if (n == 0) return nullptr;
  GameObject* level = levels_[static_cast<std::size_t>(n - 1)];
  return display[0] ? child_path(level, {display, "Box", name})
                    : child_path(level, {"Canvas", name});
}

void PausePanel::offer_session_save(std::function<void()> save) {
  save_ = std::move(save);
  if (GameObject* o = descendant(root_, "PauseSession")) o->set_active(save_ != nullptr);
}

void PausePanel::open() {
  if (!root_ || open_ || level() == 0) return;
  open_ = true;
  root_->set_active(true);
  // Sets the sound switch at once, before the panel is first drawn.
  after_frame();
}

void PausePanel::resume() {
  if (!open_) return;
  open_ = false;
  root_->set_active(false);
}

void PausePanel::leave(bool to_map) {
  // Number and button are taken first: running the button can switch the level off, and level()
  // would then no longer find it.
  const int n = level();
  GameObject* menu_button = level_button("", "Menu");
  resume();
  run_targets(session_.player_input(), menu_button);
  map_season_ = to_map ? (session_.levels().in_second_season(n) ? 2 : 1) : 0;
}

bool PausePanel::take(GameObject& pressed) {
  if (!open_) {
    // In the menus level_button() gives null, which no pressed object's address equals.
    if (&pressed != level_button("", "Menu")) return false;
    open();
    return true;
  }
  const std::string& name = pressed.name();
  if (name == "PauseContinue") {
    resume();
  } else if (name == "PauseRetry") {
    GameObject* retry = level_button("TryAgain", "Retry");
    resume();
    run_targets(session_.player_input(), retry);
  } else if (name == "PauseMenu" || name == "PauseMap") {
    leave(name == "PauseMap");
  } else if (name == "PauseSession") {
    save_asked_ = save_ != nullptr;
  } else {
    return false;  // the sound switch runs its own targets
  }
  return true;
}

void PausePanel::after_frame() {
  // The flag is cleared before the call, so one press saves once.
  if (std::exchange(save_asked_, false)) save_();
  if (open_) {
    const bool on = session_.scene().service<AudioListener>().volume() > 0;
    if (GameObject* o = descendant(root_, "PauseSoundOn")) o->set_active(on);
    if (GameObject* o = descendant(root_, "PauseSoundOff")) o->set_active(!on);
  }
  // The return may take several frames; until the level is off and the menu content on,
  // map_season_ stays set and this is tried again. Season 1 then runs MainScreen's Play, season 2
  // Season1Map's ToSeason2.
  if (map_season_ == 0 || level() != 0 || !menu_ || !menu_->active_self()) return;
  // The return is home: the menu's own way on to the season's map.
  run_targets(
      session_.player_input(),
      child_path(menu_, map_season_ == 1
                            ? std::initializer_list<const char*>{"MainScreen", "Play"}
                            : std::initializer_list<const char*>{"Season1Map", "ToSeason2"}));
  map_season_ = 0;
}

}  // namespace kb
