#include "app/controls/controls.hpp"

#include <algorithm>
#include <cmath>

#include "app/render/view.hpp"
#include "platform/ads/ads.hpp"

namespace kb {

namespace {

constexpr float kPadDeadZone = 0.25f;
constexpr float kFadeSeconds = 0.3f;

// Screen elements first (top canvas first), then buttons placed in the world, whose area is
// their sprite's (the higher sprite order first, then the later in the scene).
std::vector<Touchable> touchables_of(const Scene& scene, const ControlSizing& sizing,
                                     const Screen& screen) {
  std::vector<Touchable> found;
  const auto elements = screen_elements(scene);
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    GameObject& o = **it;
    if (!o.get<Button>() && !o.get<OnScreenStick>()) continue;
    const auto laid_out = screen_rect(o, screen);
    if (!laid_out) continue;
    const ScreenRect drawn = sizing.drawn(o, *laid_out, screen);
    found.push_back({&o, drawn, sizing.hit_area(o, drawn)});
  }
  const auto view = world_view(scene, screen);
  if (!view) return found;
  std::vector<std::pair<int, Touchable>> world;
  for (const auto& o : scene.objects()) {
    const SpriteDisplay* sprite = o->get<SpriteDisplay>();
    if (!o->active_in_scene() || !o->get<Button>() || !sprite || under_canvas(*o)) continue;
    const Vec3 p = o->transform().position();
    const Vec3 s = o->transform().world_scale();
    const SDL_FPoint c = view->to_screen({p.x, p.y});
    const float bw = sprite->size.x * std::abs(s.x) * view->pixels_per_unit;
    const float bh = sprite->size.y * std::abs(s.y) * view->pixels_per_unit;
    const ScreenRect drawn{c.x - bw / 2, c.y - bh / 2, bw, bh};
    // A button the view does not show answers no touch.
    if (drawn.x + drawn.width <= 0 || drawn.x >= screen.width || drawn.y + drawn.height <= 0 ||
        drawn.y >= screen.height)
      continue;
    world.push_back({sprite->order, {o.get(), drawn, sizing.hit_area(*o, drawn)}});
  }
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

// The top-most active button with one of these names, on a canvas or in the world.
Button* named_button(Scene& scene, std::initializer_list<const char*> names) {
  const auto elements = screen_elements(scene);
  for (const char* name : names) {
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
      if ((*it)->name() == name)
        if (Button* b = (*it)->get<Button>()) return b;
    for (const auto& o : scene.objects())
      if (o->active_in_scene() && o->name() == name)
        if (Button* b = o->get<Button>()) return b;
  }
  return nullptr;
}

void set_knob(OnScreenStick& stick, const ScreenRect& base, float x, float y) {
  const float radius = std::max(1.0f, std::min(base.width, base.height) / 2);
  const Vec2 offset{(x - (base.x + base.width / 2)) / radius,
                    -(y - (base.y + base.height / 2)) / radius};
  const float len = offset.length();
  stick.knob = len > 1 ? offset * (1 / len) : offset;
}

float axis_of(float stick, float keys, float pad) {
  float v = stick;
  if (std::abs(keys) > std::abs(v)) v = keys;
  if (std::abs(pad) > std::abs(v)) v = pad;
  return v;
}

}  // namespace

std::vector<Touchable> Controls::touchables(const Scene& scene) const {
  return touchables_of(scene, sizing_, screen_);
}

void Controls::set_geometry(const Screen& output, float window_w, float window_h) {
  screen_ = output;
  const float output_w = output.width, output_h = output.height;
  point_scale_x_ = window_w > 0 ? output_w / window_w : 1;
  point_scale_y_ = window_h > 0 ? output_h / window_h : 1;
}

void Controls::fade(float seconds) {
  const float step = seconds / kFadeSeconds;
  shown_ = want_shown_ ? std::min(1.0f, shown_ + step) : std::max(0.0f, shown_ - step);
}

void Controls::handle(const SDL_Event& e, Scene& scene) {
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
      if (std::abs(static_cast<float>(e.caxis.value)) > kPadDeadZone * 32767.0f)
        want_shown_ = false;
      break;
    default:
      break;
  }
  switch (e.type) {
    case SDL_FINGERDOWN:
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
      if (!e.key.repeat) key(e.key.keysym.sym, e.type == SDL_KEYDOWN, scene);
      break;
    case SDL_CONTROLLERDEVICEADDED:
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
    default:
      break;
  }
}

void Controls::pointer_down(SDL_FingerID id, float x, float y, Scene& scene) {
  if (Adverts* ads = scene.find_service<Adverts>(); ads && ads->showing()) {
    if (advert_close_rect(screen_).contains(x, y) && input_.close_advert()) ++clicks_;
    return;
  }
  // What is drawn under the finger wins (the top-most); else the nearest whose area reaches it.
  Touchable found;
  float nearest = 0;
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
    holds_[id] = {found.object, found.drawn, true};
    return;
  }
  Button& button = *found.object->get<Button>();
  input_.hold(button);
  holds_[id] = {found.object, found.area, true};
  if (sizing_.is_control(*found.object)) input_.fire(button);
}

void Controls::pointer_move(SDL_FingerID id, float x, float y) {
  auto it = holds_.find(id);
  if (it == holds_.end()) return;
  Hold& hold = it->second;
  if (OnScreenStick* stick = hold.object->get<OnScreenStick>()) {
    set_knob(*stick, hold.area, x, y);
    return;
  }
  const bool inside = hold.area.contains(x, y);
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
  const Hold hold = it->second;
  holds_.erase(it);
  if (OnScreenStick* stick = hold.object->get<OnScreenStick>()) {
    stick->held = false;
    stick->knob = {};
    return;
  }
  Button& button = *hold.object->get<Button>();
  if (hold.inside) input_.release(button);
  if (!sizing_.is_control(*hold.object) && hold.area.contains(x, y)) fire(button);
}

void Controls::fire(Button& button) {
  if (!input_.fire(button)) return;
  ++clicks_;
  presses_.push_back(button.object().name());
}

void Controls::key(SDL_Keycode k, bool down, Scene& scene) {
  switch (k) {
    case SDLK_SPACE:
    case SDLK_w:
    case SDLK_UP:
      press_named({"Jump"}, down, scene);
      break;
    case SDLK_s:
    case SDLK_DOWN:
      press_named({"Down"}, down, scene);
      break;
    case SDLK_ESCAPE:
      if (Adverts* ads = scene.find_service<Adverts>(); ads && ads->showing()) {
        if (down) input_.close_advert();
        break;
      }
      press_named({"Back", "Menu", "Close"}, down, scene);
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      press_named({"Play", "Next", "Retry", "OK"}, down, scene);
      break;
    default:
      break;
  }
}

void Controls::pad_button(Uint8 b, bool down, Scene& scene) {
  if (b == SDL_CONTROLLER_BUTTON_A) press_named({"Jump"}, down, scene);
  if (b == SDL_CONTROLLER_BUTTON_B) press_named({"Down"}, down, scene);
  if (b == SDL_CONTROLLER_BUTTON_START) press_named({"Play", "Next", "Retry", "OK"}, down, scene);
  if (b == SDL_CONTROLLER_BUTTON_BACK) press_named({"Back", "Menu", "Close"}, down, scene);
}

// Keys and pad buttons act like a finger on the named button: a control fires when pressed,
// any other button when let go.
void Controls::press_named(std::initializer_list<const char*> names, bool down, Scene& scene) {
  if (!down) {
    for (GameObject* o : key_held_) {
      Button& b = *o->get<Button>();
      input_.release(b);
      if (!sizing_.is_control(*o)) fire(b);
    }
    key_held_.clear();
    return;
  }
  Button* b = named_button(scene, names);
  if (!b) return;
  input_.hold(*b);
  key_held_.push_back(&b->object());
  if (sizing_.is_control(b->object())) input_.fire(*b);
}

bool Controls::still_there(const GameObject* object, const Scene& scene) const {
  for (const auto& o : scene.objects())
    if (o.get() == object) return o->active_in_scene();
  return false;
}

Vec2 Controls::keyboard_axes() const {
  const Uint8* k = SDL_GetKeyboardState(nullptr);
  const auto held = [&](SDL_Scancode a, SDL_Scancode b) { return k[a] || k[b] ? 1.0f : 0.0f; };
  return {held(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D) - held(SDL_SCANCODE_LEFT, SDL_SCANCODE_A),
          held(SDL_SCANCODE_UP, SDL_SCANCODE_W) - held(SDL_SCANCODE_DOWN, SDL_SCANCODE_S)};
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
    Vec2 v = stick_axes({read(SDL_CONTROLLER_AXIS_LEFTX), -read(SDL_CONTROLLER_AXIS_LEFTY)},
                        kPadDeadZone);
    const Vec2 dpad{
        button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) - button(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
        button(SDL_CONTROLLER_BUTTON_DPAD_UP) - button(SDL_CONTROLLER_BUTTON_DPAD_DOWN)};
    if (dpad.length() > v.length()) v = dpad;
    if (v.length() > best.length()) best = v;
  }
  return best;
}

void Controls::prune(const Scene& scene) {
  for (auto it = holds_.begin(); it != holds_.end();) {
    if (still_there(it->second.object, scene)) {
      ++it;
    } else {
      it = holds_.erase(it);
    }
  }
  std::erase_if(key_held_, [&](GameObject* o) { return !still_there(o, scene); });
}

void Controls::apply() {
  Vec2 stick;
  for (const auto& [id, hold] : holds_)
    if (const OnScreenStick* s = hold.object->get<OnScreenStick>())
      stick = stick_axes(s->knob, s->dead_zone);
  const Vec2 keys = keyboard_axes(), pad = pad_axes();
  input_.set_axes(axis_of(stick.x, keys.x, pad.x), axis_of(stick.y, keys.y, pad.y));
}

int Controls::take_clicks() {
  return std::exchange(clicks_, 0);
}

std::vector<std::string> Controls::take_presses() {
  return std::exchange(presses_, {});
}

}  // namespace kb
