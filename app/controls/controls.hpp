#pragma once

#include <SDL.h>

#include <map>
#include <vector>

#include "app/controls/sizing.hpp"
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
// over it (slide off to cancel). Keys: arrows or WASD move; Space, W or Up press "Jump"; S or
// Down press "Down"; Escape presses "Back", "Menu" or "Close"; Enter presses "Play", "Next",
// "Retry" or "OK" (the top-most active one). A pad: left stick and d-pad move, A jumps, B goes
// down, Start confirms, Back goes back.
// What a finger can press: a button or the stick, where it is drawn and where a touch counts
// (output pixels, y down).
struct Touchable {
  GameObject* object = nullptr;
  ScreenRect drawn;
  ScreenRect area;
};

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
  // How much the level's on-screen controls show, 0 to 1: they fade out while keys or a pad
  // are in use, so that they cover nothing, and come back at the first touch or click.
  float controls_shown() const { return shown_; }
  // Once a frame: moves the fade on by the frame's real seconds.
  void fade(float seconds);
  // How many buttons fired since the last call (the front end clicks for each).
  int take_clicks();
  // The names of the buttons fired since the last call, in order (for recording).
  std::vector<std::string> take_presses();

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
  void press_named(std::initializer_list<const char*> names, bool down, Scene& scene);
  void fire(Button& button);
  bool still_there(const GameObject* object, const Scene& scene) const;
  Vec2 keyboard_axes() const;
  Vec2 pad_axes() const;

  PlayerInput& input_;
  Screen screen_;
  float point_scale_x_ = 1, point_scale_y_ = 1;
  ControlSizing sizing_;
  std::map<SDL_FingerID, Hold> holds_;
  std::vector<GameObject*> key_held_;  // buttons held by a key or pad button
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  bool want_shown_ = true;
  float shown_ = 1;
  int clicks_ = 0;
  std::vector<std::string> presses_;
};

}  // namespace kb
