/*
 * Takes SDL events one at a time and turns them into holds, presses and axes on the player input,
 * plus a queue of commands for the front end. Touches and keys meet in the same two places:
 * touchables() decides what can be pressed, and fire() carries out the press, counts it and
 * records its name. Holds are kept per finger and per key-held control as plain object pointers,
 * so prune() has to run after each game frame, before a destroyed object could be used. apply()
 * merges stick, keys and pads into one pair of axes before the frame.
 */
#include "app/controls/controls.hpp"

#include <algorithm>
#include <cmath>

#include "app/render/view.hpp"
#include "platform/ads/ads.hpp"

namespace kb {

namespace {

// A share of the stick's full travel, used both for steering and for deciding that a pad is in
// use.
constexpr float kPadDeadZone = 0.25f;
// How far a pad's stick must lean to move the focus one step.
constexpr float kNavigateLean = 0.6f;
// The time of a full fade: at 60 frames a second each step is about 0.056, so it takes 18 frames.
constexpr float kFadeSeconds = 0.3f;

// A picture laid over the whole screen (the loading overlay, the pause panel's dimming):
// what lies under it cannot be reached.
bool covers_screen(const GameObject& o, const Screen& screen) {
  // A button as large as the screen must stay pressable, so it does not count as a cover; without
  // a sprite there is nothing to cover with.
  if (o.get<Button>() || !o.get<SpriteDisplay>()) return false;
  const auto r = screen_rect(o, screen);
  return r && r->x <= 0 && r->y <= 0 && r->x + r->width >= screen.width &&
         r->y + r->height >= screen.height;
}

// Screen elements first (top canvas first) down to the first that covers the screen, then
// buttons placed in the world, whose area is their sprite's (the higher sprite order first,
// then the later in the scene).
std::vector<Touchable> touchables_of(const Scene& scene, const ControlSizing& sizing,
                                     const Screen& screen) {
  std::vector<Touchable> found;
  const auto elements = screen_elements(scene);
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    GameObject& o = **it;
    // Returning here drops the world's buttons as well, since they lie under the canvases.
    if (covers_screen(o, screen)) return found;
    if (!o.get<Button>() && !o.get<OnScreenStick>()) continue;
    const auto laid_out = screen_rect(o, screen);
    if (!laid_out) continue;
    const ScreenRect drawn = sizing.drawn(o, *laid_out, screen);
    found.push_back({&o, drawn, sizing.hit_area(o, drawn)});
  }
  const auto view = world_view(scene, screen);
  if (!view) return found;
  std::vector<std::pair<int, Touchable>> world;
  for (GameObject* o : scene.active_objects_with<Button>()) {
    const SpriteDisplay* sprite = o->get<SpriteDisplay>();
    // Buttons under a canvas belong to the screen elements above and would otherwise be listed
    // twice.
    if (!sprite || under_canvas(*o)) continue;
    const Vec3 p = o->transform().position();
    const Vec3 s = o->transform().world_scale();
    const SDL_FPoint c = view->to_screen({p.x, p.y});
    // World size to pixels: a sprite 2 units wide, scaled by 1.5, at 40 pixels per unit is 120
    // pixels wide.
    const float bw = sprite->size.x * std::abs(s.x) * view->pixels_per_unit;
    const float bh = sprite->size.y * std::abs(s.y) * view->pixels_per_unit;
    const ScreenRect drawn{c.x - bw / 2, c.y - bh / 2, bw, bh};
    // A button the view does not show answers no touch.
    if (drawn.x + drawn.width <= 0 || drawn.x >= screen.width || drawn.y + drawn.height <= 0 ||
        drawn.y >= screen.height)
      continue;
    world.push_back({sprite->order, {o, drawn, sizing.hit_area(*o, drawn)}});
  }
  // The sort must be stable: it keeps scene order among equal sprite orders, which the next loop
  // turns round group by group. A and B of order 5 and C of order 1 come out as B, A, C.
  std::stable_sort(world.begin(), world.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (auto it = world.begin(); it != world.end();) {
    // Among sprites of one order the later in the scene is on top.
    auto same = std::find_if(it, world.end(), [&](const auto& x) { return x.first != it->first; });
    for (auto r = same; r != it;) found.push_back((--r)->second);
    it = same;
  }
  return found;
}

// The top-most active button with this name, on a canvas or in the world.
Button* named_button(Scene& scene, const std::string& name) {
  const auto elements = screen_elements(scene);
  for (auto it = elements.rbegin(); it != elements.rend(); ++it)
    if ((*it)->name() == name)
      if (Button* b = (*it)->get<Button>()) return b;
  for (GameObject* o : scene.active_objects())
    if (o->name() == name)
      if (Button* b = o->get<Button>()) return b;
  return nullptr;
}

// The root counts as being under itself.
bool under(const GameObject& object, const GameObject& root) {
  for (const GameObject* o = &object; o; o = o->parent())
    if (o == &root) return true;
  return false;
}

void set_knob(OnScreenStick& stick, const ScreenRect& base, float x, float y) {
  // At least 1, so that an empty base does not divide by zero.
  const float radius = std::max(1.0f, std::min(base.width, base.height) / 2);
  // The offset is in radii from the centre, with y turned to point up. On a base of 200 by 200
  // pixels at the origin, a touch at (100, 0) gives (0, 1).
  const Vec2 offset{(x - (base.x + base.width / 2)) / radius,
                    -(y - (base.y + base.height / 2)) / radius};
  const float len = offset.length();
  // Beyond the rim only the direction is kept, so (3, 0) becomes (1, 0).
  stick.knob = len > 1 ? offset * (1 / len) : offset;
}

// The device pushed furthest wins instead of being added up: stick 0.4 with keys at -1 gives -1.
// On a tie the stick goes before the keys and the keys before the pad.
float axis_of(float stick, float keys, float pad) {
  float v = stick;
  if (std::abs(keys) > std::abs(v)) v = keys;
  if (std::abs(pad) > std::abs(v)) v = pad;
  return v;
}

}  // namespace

std::vector<Touchable> Controls::touchables(const Scene& scene) const {
  auto found = touchables_of(scene, sizing_, screen_);
  // Unreachable controls go before the areas are separated, so that a panel's buttons do not give
  // up room to buttons beneath it that answer nothing.
  std::erase_if(found, [&](const Touchable& t) { return !reachable(*t.object); });
  for (std::size_t i = 0; i < found.size(); ++i)
    for (std::size_t j = i + 1; j < found.size(); ++j)
      separate_areas(found[i].drawn, found[i].area, found[j].drawn, found[j].area);
  return found;
}

ScreenRect Controls::advert_close_area() const {
  return sizing_.at_least_target(advert_close_rect(screen_));
}

bool Controls::covered(const Scene& scene) const {
  const auto elements = screen_elements(scene);
  return std::any_of(elements.begin(), elements.end(),
                     [&](const GameObject* o) { return covers_screen(*o, screen_); });
}

bool Controls::reachable(const GameObject& object) const {
  return !modal_ || under(object, *modal_);
}

void Controls::set_geometry(const Screen& output, float window_w, float window_h) {
  screen_ = output;
  const float output_w = output.width, output_h = output.height;
  // Window points to output pixels: a 2000 pixel output in a 1000 point window gives 2. A window
  // without size falls back to 1 and avoids a division by zero.
  point_scale_x_ = window_w > 0 ? output_w / window_w : 1;
  point_scale_y_ = window_h > 0 ? output_h / window_h : 1;
}

void Controls::fade(float seconds) {
  // Moves on from the current value, so a fade that is reversed halfway does not jump.
  const float step = seconds / kFadeSeconds;
  shown_ = want_shown_ ? std::min(1.0f, shown_ + step) : std::max(0.0f, shown_ - step);
}

void Controls::handle(const SDL_Event& e, Scene& scene) {
  // The first switch only notes which kind of device is in use; the second does the event's work.
  // Releases and pointer motion do not change which kind is in use.
  switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_MOUSEBUTTONDOWN:
      want_shown_ = true;
      break;
    case SDL_KEYDOWN:
    case SDL_CONTROLLERBUTTONDOWN:
      want_shown_ = false;
      break;
    case SDL_CONTROLLERAXISMOTION:
      // A resting stick can report small values, which must not hide the on-screen controls. The
      // limit is about 8192 of 32767.
      if (std::abs(static_cast<float>(e.caxis.value)) > kPadDeadZone * 32767.0f)
        want_shown_ = false;
      break;
    default:
      break;
  }
  switch (e.type) {
    case SDL_FINGERDOWN:
      // SDL gives finger positions as shares of the window, 0 to 1, so 0.5 on a 1920 pixel output
      // is 960.
      pointer_down(e.tfinger.fingerId, e.tfinger.x * screen_.width, e.tfinger.y * screen_.height,
                   scene);
      break;
    case SDL_FINGERMOTION:
      pointer_move(e.tfinger.fingerId, e.tfinger.x * screen_.width, e.tfinger.y * screen_.height);
      break;
    case SDL_FINGERUP:
      pointer_up(e.tfinger.fingerId, e.tfinger.x * screen_.width, e.tfinger.y * screen_.height);
      break;
    case SDL_MOUSEBUTTONDOWN:
      // SDL also reports touches as mouse events under this id; taking those would press twice for
      // one finger. The mouse has its own hold under the id -1.
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
        pointer_down(-1, static_cast<float>(e.button.x) * point_scale_x_,
                     static_cast<float>(e.button.y) * point_scale_y_, scene);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        pointer_move(-1, static_cast<float>(e.motion.x) * point_scale_x_,
                     static_cast<float>(e.motion.y) * point_scale_y_);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
        pointer_up(-1, static_cast<float>(e.button.x) * point_scale_x_,
                   static_cast<float>(e.button.y) * point_scale_y_);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      key(e.key.keysym.sym, e.type == SDL_KEYDOWN, scene);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // On arrival SDL's which is a device index, on removal an instance id, so the map is keyed
      // by the instance id for the removal to find its pad.
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      pad_button(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN, scene);
      break;
    case SDL_CONTROLLERAXISMOTION:
      pad_axis(e.caxis.axis, e.caxis.value);
      break;
    default:
      break;
  }
}

void Controls::pointer_down(SDL_FingerID id, float x, float y, Scene& scene) {
  if (Adverts* ads = scene.find_service<Adverts>(); ads && ads->showing()) {
    // While an advert shows it takes the whole touch, wherever it lands. It counts as a click only
    // if the advert did close.
    if (advert_close_area().contains(x, y) && input_.close_advert()) ++clicks_;
    return;
  }
  // What is drawn under the finger wins (the top-most); else the nearest whose area reaches it.
  Touchable found;
  float nearest = 0;
  // The list has the top-most first, and the strict comparison keeps the earlier one on a tie.
  // With distances 12, 5 and 0 the third wins, and the search ends there because nothing can be
  // nearer.
  for (const Touchable& t : touchables(scene)) {
    if (!t.area.contains(x, y)) continue;
    const float d = sizing_.distance(*t.object, t.drawn, x, y);
    if (!found.object || d < nearest) {
      found = t;
      nearest = d;
    }
    if (d == 0) break;
  }
  if (!found.object) return;
  if (OnScreenStick* stick = found.object->get<OnScreenStick>()) {
    stick->held = true;
    set_knob(*stick, found.drawn, x, y);
    // The drawn base is kept, not the touch area, because set_knob() measures later moves from it.
    holds_[id] = {found.object, found.drawn, true};
    return;
  }
  // touchables() lists only objects with a button or a stick, so what is not a stick has a button
  // here.
  Button& button = *found.object->get<Button>();
  input_.hold(button);
  holds_[id] = {found.object, found.area, true};
  // The stick aside, controls fire on the touch itself and make no click; other buttons wait for
  // pointer_up().
  if (sizing_.is_control(*found.object)) fire(button, false);
}

void Controls::pointer_move(SDL_FingerID id, float x, float y) {
  auto it = holds_.find(id);
  // A pointer that took hold of nothing, or whose hold was pruned, has no entry and is ignored.
  if (it == holds_.end()) return;
  Hold& hold = it->second;
  if (OnScreenStick* stick = hold.object->get<OnScreenStick>()) {
    set_knob(*stick, hold.area, x, y);
    return;
  }
  const bool inside = hold.area.contains(x, y);
  // Only crossing the edge changes anything, so holds and releases on the input stay paired while
  // the finger moves.
  if (inside == hold.inside) return;
  hold.inside = inside;
  Button& button = *hold.object->get<Button>();
  if (inside)
    input_.hold(button);
  else
    input_.release(button);
}

void Controls::pointer_up(SDL_FingerID id, float x, float y) {
  auto it = holds_.find(id);
  if (it == holds_.end()) return;
  // Copied because erasing the entry would leave a reference to it dangling.
  const Hold hold = it->second;
  holds_.erase(it);
  if (OnScreenStick* stick = hold.object->get<OnScreenStick>()) {
    stick->held = false;
    stick->knob = {};
    return;
  }
  Button& button = *hold.object->get<Button>();
  // A finger that slid off has already released the button in pointer_move().
  if (hold.inside) input_.release(button);
  if (!sizing_.is_control(*hold.object) && hold.area.contains(x, y)) fire(button, true);
}

void Controls::fire(Button& button, bool click) {
  // A press the front end takes over still counts as a click, but it never reaches the input and
  // is not recorded by name.
  if (intercept_ && intercept_(button.object())) {
    ++clicks_;
    return;
  }
  // A press the input turns down is neither counted nor recorded.
  if (!input_.fire(button)) return;
  if (click) ++clicks_;
  presses_.push_back(button.object().name());
}

void Controls::press(GameObject& object) {
  // Obeys the modal panel as a touch does, and does nothing for an object without a button.
  if (Button* b = object.get<Button>(); b && reachable(object))
    fire(*b, !sizing_.is_control(object));
}

void Controls::key(SDL_Keycode k, bool down, Scene& scene) {
  // Must be read before the key is inserted below, or a first press would look like a repeat.
  const bool repeat = down && keys_down_.count(k);
  if (down) {
    keys_down_.insert(k);
  } else {
    keys_down_.erase(k);
  }
  // A key held since the game was played (an arrow rolling the ball when a panel comes up)
  // repeats without moving the focus.
  if (down && !repeat) {
    if (navigating_) {
      navigation_keys_.insert(k);
    } else {
      // Letting go does not clear this set, so a new press during play has to remove what an
      // earlier menu left behind.
      navigation_keys_.erase(k);
    }
  }
  if (repeat && navigating_ && !navigation_keys_.count(k)) return;
  const auto steer = [&](Command c, const char* control) {
    route(c, control, down, repeat, scene);
  };
  const auto command = [&](Command c) {
    if (down && !repeat) commands_.push_back(c);
  };
  switch (k) {
    case SDLK_UP:
    case SDLK_w:
      steer(Command::Up, "Jump");
      break;
    case SDLK_DOWN:
    case SDLK_s:
      steer(Command::Down, "Down");
      break;
    case SDLK_LEFT:
    case SDLK_a:
      steer(Command::Left, nullptr);
      break;
    case SDLK_RIGHT:
    case SDLK_d:
      steer(Command::Right, nullptr);
      break;
    case SDLK_SPACE:
      // In a level Space bypasses route(), which would confirm while navigating. Releases still
      // get through, since repeat is only true for a key going down.
      if (!in_level_) {
        steer(Command::Confirm, "Jump");
      } else if (!repeat) {
        hold_control("Jump", down, scene);
      }
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      command(Command::Confirm);
      break;
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
      command(Command::Back);
      break;
    case SDLK_p:
      command(Command::Pause);
      break;
    default:
      break;
  }
}

void Controls::pad_button(Uint8 b, bool down, Scene& scene) {
  const auto command = [&](Command c) {
    if (down) commands_.push_back(c);
  };
  // Pad buttons are passed on as never repeating, so each press counts once.
  const auto steer = [&](Command c, const char* control) { route(c, control, down, false, scene); };
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      steer(Command::Confirm, "Jump");
      break;
    case SDL_CONTROLLER_BUTTON_X:
      // In menus X does nothing, but its release is still passed on, or "Down" would stay held
      // when a panel opens while it is pressed.
      if (!navigating_ || !down) hold_control("Down", down, scene);
      break;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
      command(Command::Back);
      break;
    case SDL_CONTROLLER_BUTTON_START:
      command(Command::Pause);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      // No control is named for the d-pad: in play pad_axes() reads it for steering, so up does
      // not jump.
      steer(Command::Up, nullptr);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      steer(Command::Down, nullptr);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      steer(Command::Left, nullptr);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      steer(Command::Right, nullptr);
      break;
    default:
      break;
  }
}

// A key or pad button that moves the focus (or confirms) in menus and holds a control in play;
// letting go always lets go of its control, whichever mode it was pressed in.
void Controls::route(Command c, const char* control, bool down, bool repeat, Scene& scene) {
  if (!down) {
    if (control) hold_control(control, false, scene);
  } else if (navigating_) {
    // A held arrow keeps moving the focus, while a held confirm key must not press one button
    // after another.
    if (!repeat || c != Command::Confirm) commands_.push_back(c);
  } else if (control && !repeat) {
    hold_control(control, true, scene);
  }
}

// The stick moves the focus one step each time it leans past the threshold.
void Controls::pad_axis(Uint8 axis, Sint16 value) {
  if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
  const float lean = static_cast<float>(value) / 32767.0f;
  const int side = lean > kNavigateLean ? 1 : lean < -kNavigateLean ? -1 : 0;
  int& was = stick_side_[axis];
  // A lean of 0.7 makes one step and 0.8 no further one; the stick must fall back to 0.6 or less,
  // or swing to the other side, before it steps again.
  if (side != 0 && side != was && navigating_) {
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
      commands_.push_back(side > 0 ? Command::Right : Command::Left);
    } else {
      commands_.push_back(side > 0 ? Command::Down : Command::Up);  // the pad's y points down
    }
  }
  // Kept up to date in play too, so a stick already leaning when a menu opens does not move the
  // focus.
  was = side;
}

// Keys and pad buttons hold "Jump" and "Down" as a finger would: they fire when pressed.
void Controls::hold_control(const char* name, bool down, Scene& scene) {
  if (!down) {
    // Looks among the controls actually held, not those reachable now, because a panel may have
    // come up since the press.
    for (GameObject* o : key_held_)
      if (o->name() == name) input_.release(*o->get<Button>());
    std::erase_if(key_held_, [&](GameObject* o) { return o->name() == name; });
    return;
  }
  // A key reaches a control only where a finger could.
  Button* b = named_button(scene, name);
  const auto open = touchables(scene);
  // Finding the button by name is not enough: it may be covered, outside the modal panel or off
  // the view, and then the key does nothing.
  if (!b || std::none_of(open.begin(), open.end(),
                         [&](const Touchable& t) { return t.object == &b->object(); }))
    return;
  input_.hold(*b);
  key_held_.push_back(&b->object());
  fire(*b, false);
}

Controls::Presence Controls::presence(const GameObject* object, const Scene& scene,
                                      bool none_left) const {
  // An object leaves the scene only when it is destroyed: while none has, a held one is there.
  if (none_left) return object->active_in_scene() ? Presence::Shown : Presence::Hidden;
  // The held pointer may be to a destroyed object, so it is only compared by address; what is read
  // is the scene's own entry.
  for (const auto& o : scene.objects())
    if (o.get() == object) return o->active_in_scene() ? Presence::Shown : Presence::Hidden;
  return Presence::Gone;
}

// From the key events themselves, so that the axes follow exactly the events handled.
Vec2 Controls::keyboard_axes() const {
  const auto held = [&](SDL_Keycode a, SDL_Keycode b) {
    return keys_down_.count(a) || keys_down_.count(b) ? 1.0f : 0.0f;
  };
  // Opposite keys cancel out: left and right together give 0.
  return {held(SDLK_RIGHT, SDLK_d) - held(SDLK_LEFT, SDLK_a),
          held(SDLK_UP, SDLK_w) - held(SDLK_DOWN, SDLK_s)};
}

Vec2 Controls::pad_axes() const {
  Vec2 best;
  for (const auto& entry : pads_) {
    SDL_GameController* pad = entry.second;
    const auto read = [&](SDL_GameControllerAxis a) {
      return static_cast<float>(SDL_GameControllerGetAxis(pad, a)) / 32767.0f;
    };
    const auto button = [&](SDL_GameControllerButton b) {
      return SDL_GameControllerGetButton(pad, b) ? 1.0f : 0.0f;
    };
    // SDL's stick y grows downwards while the game's axis grows upwards, hence the minus.
    Vec2 v = stick_axes({read(SDL_CONTROLLER_AXIS_LEFTX), -read(SDL_CONTROLLER_AXIS_LEFTY)},
                        kPadDeadZone);
    const Vec2 dpad{
        button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) - button(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
        button(SDL_CONTROLLER_BUTTON_DPAD_UP) - button(SDL_CONTROLLER_BUTTON_DPAD_DOWN)};
    // The longer of d-pad and stick wins for this pad, and below the strongest pad wins over the
    // others.
    if (dpad.length() > v.length()) v = dpad;
    if (v.length() > best.length()) best = v;
  }
  return best;
}

void Controls::prune(const Scene& scene) {
  // A held button that was hidden lets go as a lifted finger or key would: the recording gets
  // its release, and it is not drawn held when it shows again. One destroyed is forgotten.
  // Every control held now was in the scene when it was taken or last pruned.
  const bool none_left = scene.objects_removed() == removals_seen_;
  removals_seen_ = scene.objects_removed();
  const auto gone = [&](GameObject* o, bool held) {
    const Presence p = presence(o, scene, none_left);
    // A finger that slid off its button released it already, so only a hold still inside is
    // released here. A destroyed object is not touched at all.
    if (p == Presence::Hidden && held)
      if (Button* b = o->get<Button>()) input_.release(*b);
    return p != Presence::Shown;
  };
  std::erase_if(holds_, [&](const auto& h) { return gone(h.second.object, h.second.inside); });
  std::erase_if(key_held_, [&](GameObject* o) { return gone(o, true); });
}

void Controls::apply() {
  Vec2 stick;
  // The stick is read through the finger holding it, so it steers nothing once its hold is gone.
  for (const auto& [id, hold] : holds_)
    if (const OnScreenStick* s = hold.object->get<OnScreenStick>())
      stick = stick_axes(s->knob, s->dead_zone);
  const Vec2 keys = keyboard_axes(), pad = pad_axes();
  // Each axis picks its device separately, so keys can give x while the stick gives y.
  input_.set_axes(axis_of(stick.x, keys.x, pad.x), axis_of(stick.y, keys.y, pad.y));
}

int Controls::take_clicks() {
  // Reads and resets in one step, so a click is reported once; presses and commands below are
  // handed over the same way, in the order they came.
  return std::exchange(clicks_, 0);
}

std::vector<std::string> Controls::take_presses() {
  return std::exchange(presses_, {});
}

std::vector<Command> Controls::take_commands() {
  return std::exchange(commands_, {});
}

}  // namespace kb
