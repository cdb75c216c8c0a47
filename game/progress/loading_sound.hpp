// The loading screen and the sound switch.
#pragma once

#include "platform/animation/animation.hpp"
#include "platform/script/reflect.hpp"
#include "platform/script/script.hpp"

namespace kb {

// The loading screen: plays its clip and, two seconds later, moves its object out of the way
// (content: `Loading`).
class LoadingScreen : public Script {
 public:
  AnimationPlayer* anim = nullptr;
  GameObject* ball = nullptr;  // the player's ball, parked out of sight after loading

  void show();

  static void reflect(ClassBuilder<LoadingScreen>& r) {
    r.field("anim", &LoadingScreen::anim)
        .field("ball", &LoadingScreen::ball)
        .method<&LoadingScreen::show>("loading")
        .method<&LoadingScreen::park_ball>("balltransform");
  }

 private:
  void park_ball();
};

// The sound switch: two controls, one shown at a time. Each control is named after the state
// it shows, so pressing the one shown while the sound is on (AudioOn) silences the game.
// Nothing is remembered between runs (content: `Sound`).
class SoundSwitch : public Script {
 public:
  GameObject* on_control = nullptr;
  GameObject* off_control = nullptr;
  GameObject* listener_object =
      nullptr;  // held for the scene; the volume is the listener service's

  void turn_sound_off();
  void turn_sound_on();

  static void reflect(ClassBuilder<SoundSwitch>& r) {
    r.field("SoundOn", &SoundSwitch::on_control)
        .field("SoundOff", &SoundSwitch::off_control)
        .field("Listener", &SoundSwitch::listener_object)
        .method<&SoundSwitch::turn_sound_off>("AudioOn")
        .method<&SoundSwitch::turn_sound_on>("AudioOff");
  }

 private:
  void set_volume(float volume);
};

}  // namespace kb
