/*
 * Carries out the player's actions and reports them to the watchers. The methods for single
 * actions call seen() and act on the scene, a button or the loop; apply() turns a recorded action
 * back into those same calls, so playback is watched like live input. Axes or a pause that change
 * nothing go unreported, but a button fire or a call is reported whatever its result.
 */
#include "platform/replay/player_input.hpp"

#include <stdexcept>

#include "platform/ads/ads.hpp"
#include "platform/input/input.hpp"
#include "platform/loop/loop.hpp"
#include "platform/replay/state_hash.hpp"
#include "platform/script/lookup.hpp"
#include "platform/ui/ui.hpp"

namespace kb {

namespace {

// The live button at this path; of several, the first active in the scene.
Button* button_at(const Scene& scene, const std::string& path) {
  Button* found = nullptr;
  for (const auto& o : scene.objects()) {
    Button* b = o->get<Button>();
    if (!b || o->path() != path) continue;
    if (o->active_in_scene()) return b;
    // An inactive match serves only when no active one turns up, so a hold or release can still
    // reach a button that has been switched off.
    if (!found) found = b;
  }
  return found;
}

// Compares bits, not values: 0 and -0 are equal as floats but count as a change here.
bool same_bits(float a, float b) {
  return bits_of(a) == bits_of(b);
}

}  // namespace

int PlayerInput::watch(Watcher watcher) {
  watchers_.emplace_back(next_watcher_, std::move(watcher));
  return next_watcher_++;
}

void PlayerInput::unwatch(int id) {
  std::erase_if(watchers_, [id](const auto& w) { return w.first == id; });
}

void PlayerInput::seen(const InputAction& action) {
  // A watcher must not call watch or unwatch from in here: that would change the vector under this
  // loop.
  for (const auto& w : watchers_) w.second(action);
}

void PlayerInput::set_axes(float horizontal, float vertical) {
  if (same_bits(horizontal, horizontal_) && same_bits(vertical, vertical_)) return;
  horizontal_ = horizontal;
  vertical_ = vertical;
  Input& input = scene_.service<Input>();
  input.set_axis("Horizontal", horizontal);
  input.set_axis("Vertical", vertical);
  seen({InputAction::Kind::Axes, {}, horizontal, vertical});
}

void PlayerInput::hold(Button& button) {
  button.pressed = true;
  seen({InputAction::Kind::Hold, button.object().path(), 0, 0});
}

void PlayerInput::release(Button& button) {
  button.pressed = false;
  seen({InputAction::Kind::Release, button.object().path(), 0, 0});
}

bool PlayerInput::fire(Button& button) {
  // Reported before the button's targets run, so actions they cause in turn are seen after the one
  // that caused them.
  seen({InputAction::Kind::Fire, button.object().path(), 0, 0});
  return button.press();
}

bool PlayerInput::close_advert() {
  Adverts* ads = scene_.find_service<Adverts>();
  if (!ads || !ads->showing()) return false;
  seen({InputAction::Kind::CloseAdvert, {}, 0, 0});
  return ads->network().close();
}

void PlayerInput::set_paused(bool paused) {
  // Asks the loop itself, so a pause made elsewhere counts as the present state.
  if (paused == loop_.paused()) return;
  seen({paused ? InputAction::Kind::Pause : InputAction::Kind::Resume, {}, 0, 0});
  if (paused)
    loop_.pause();
  else
    loop_.resume();
}

bool PlayerInput::call(const std::string& method) {
  seen({InputAction::Kind::Call, method, 0, 0});
  return call_on_scene(scene_, method);
}

void PlayerInput::apply(const InputAction& action) {
  using Kind = InputAction::Kind;
  switch (action.kind) {
    case Kind::Axes:
      return set_axes(action.horizontal, action.vertical);
    case Kind::CloseAdvert:
      close_advert();
      return;
    case Kind::Pause:
    case Kind::Resume:
      return set_paused(action.kind == Kind::Pause);
    case Kind::Call:
      call(action.target);
      return;
    case Kind::Hold:
    case Kind::Release:
    case Kind::Fire:
      break;
  }
  // Only the three button kinds get this far. A missing button throws before anything is reported.
  Button* b = button_at(scene_, action.target);
  if (!b) throw std::runtime_error("no button '" + action.target + "' in the scene");
  if (action.kind == Kind::Hold) hold(*b);
  if (action.kind == Kind::Release) release(*b);
  if (action.kind == Kind::Fire) fire(*b);
}

}  // namespace kb
