// app/controls: touch, mouse, keys and pads made into the game's input and commands.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/input/control_sizing.hpp"
#include "platform/input/stick.hpp"
#include "platform/replay/player_input.hpp"
#include "platform/ui/ui.hpp"

namespace kb {

class Mixer;

// Turns the devices into the game's input: fingers (several at once) and the mouse on the
// on-screen stick and the scene's buttons, the keyboard and game pads. Holding the stick never
// blocks the jump button: each finger holds its own control.
//
// Buttons named "Jump" and "Down" fire when touched; every other button fires when released
// over it (slide off to cancel). Arrows or WASD and a pad's left stick and d-pad always steer.
// While playing, Space, W or Up and pad A press "Jump", S or Down and pad X press "Down".
// While navigating (a screen with buttons to choose from), arrows, WASD, the d-pad and the
// stick move the focus and Enter, Space and pad A confirm; in a level Space only ever jumps,
// so that a jump as a panel comes up presses none of its buttons. Escape, Backspace, the system's
// back key and pad B or Back go back; P and pad Start pause. What a finger can press: a button or
// the stick, where it is drawn and where a touch counts (output pixels, y down).
struct Touchable {
  GameObject* object = nullptr;
  ScreenRect drawn;
  ScreenRect area;
};

// What keys and pads ask of the front end, beyond steering.
enum class Command { Up, Down, Left, Right, Confirm, Back, Pause };

class Controls {
 public:
  // Everything the devices do to the game goes through `input`.
  explicit Controls(PlayerInput& input) : input_(input) {}

  // The output in pixels with its safe-area insets; output pixels and window points differ on
  // high-density screens.
  void set_geometry(const Screen& output, float window_w, float window_h);
  void set_sizing(const ControlSizing& sizing) { sizing_ = sizing; }

  void handle(const SDL_Event& event, Scene& scene);
  // Once a frame, before the game's frame: the axes from every device.
  void apply();
  // After the game's frame: lets go of controls that were hidden or destroyed in it.
  void prune(const Scene& scene);
  // Everything a finger can press now, the one that wins a touch first.
  std::vector<Touchable> touchables(const Scene& scene) const;
  // Where a touch closes the advert: its close button, and around it to the least a finger
  // needs.
  ScreenRect advert_close_area() const;
  // Whether a picture covers the whole screen (loading, a panel's dimming): nothing under it
  // answers a finger, a click or a key.
  bool covered(const Scene& scene) const;
  // How much the level's on-screen controls show, 0 to 1: they fade out while keys or a pad
  // are in use, so that they cover nothing, and come back at the first touch or click.
  float controls_shown() const { return shown_; }
  // The last input was a key or the pad, not a finger or the mouse (none yet: not in use).
  bool keys_in_use() const { return !want_shown_; }
  // Once a frame: moves the fade on by the frame's real seconds.
  void fade(float seconds);
  // How many buttons fired since the last call (the front end clicks for each).
  int take_clicks();
  // The names of the buttons fired since the last call, in order (for recording).
  std::vector<std::string> take_presses();
  std::vector<Command> take_commands();

  void set_navigating(bool navigating) { navigating_ = navigating; }
  void set_in_level(bool in_level) { in_level_ = in_level; }
  // While set, only buttons under this object (a panel over the game) can be pressed.
  void set_modal(const GameObject* root) { modal_ = root; }
  // Asked before a button fires: true when the front end takes the press over itself.
  void set_interceptor(std::function<bool(GameObject&)> take) { intercept_ = std::move(take); }
  // Presses a button as a tap on it would.
  void press(GameObject& object);
  const Screen& screen() const { return screen_; }
  // A point of the window (as the mouse gives it) in output pixels.
  SDL_FPoint to_output(int x, int y) const {
    return {static_cast<float>(x) * point_scale_x_, static_cast<float>(y) * point_scale_y_};
  }
  float output_width() const { return screen_.width; }
  float output_height() const { return screen_.height; }

 private:
  struct Hold {
    GameObject* object = nullptr;  // a button's or the stick's object
    ScreenRect area;               // where the hold counts (the stick's: its drawn base)
    bool inside = true;
  };
  void pointer_down(SDL_FingerID id, float x, float y, Scene& scene);
  void pointer_move(SDL_FingerID id, float x, float y);
  void pointer_up(SDL_FingerID id, float x, float y);
  void key(SDL_Keycode key, bool down, Scene& scene);
  void pad_button(Uint8 button, bool down, Scene& scene);
  void pad_axis(Uint8 axis, Sint16 value);
  void route(Command command, const char* control, bool down, bool repeat, Scene& scene);
  void hold_control(const char* name, bool down, Scene& scene);
  // A button's press through the front end: counted, clicked and recorded unless taken over.
  void fire(Button& button, bool click);
  bool reachable(const GameObject& object) const;
  enum class Presence { Shown, Hidden, Gone };
  // `none_left`: no object has left the scene since the held ones were last found in it.
  Presence presence(const GameObject* object, const Scene& scene, bool none_left) const;
  Vec2 keyboard_axes() const;
  Vec2 pad_axes() const;

  PlayerInput& input_;
  Screen screen_;
  float point_scale_x_ = 1, point_scale_y_ = 1;
  ControlSizing sizing_;
  std::map<SDL_FingerID, Hold> holds_;
  std::vector<GameObject*> key_held_;  // controls held by a key or pad button
  // The scene's count of objects removed when the held controls were last found in it.
  std::uint64_t removals_seen_ = static_cast<std::uint64_t>(-1);
  std::set<SDL_Keycode> keys_down_;
  std::set<SDL_Keycode> navigation_keys_;  // pressed while navigating
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  std::map<Uint8, int> stick_side_;  // per pad axis: -1, 0 or 1 past the navigation threshold
  bool want_shown_ = true;
  float shown_ = 1;
  int clicks_ = 0;
  std::vector<std::string> presses_;
  std::vector<Command> commands_;
  bool navigating_ = false;
  bool in_level_ = false;
  const GameObject* modal_ = nullptr;
  std::function<bool(GameObject&)> intercept_;
};

}  // namespace kb
