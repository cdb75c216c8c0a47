#pragma once

#include "platform/animation/animation.hpp"
#include "platform/script/reflect.hpp"
#include "platform/script/script.hpp"

namespace kb {

// The loading screen: plays its clip and, two seconds later, moves its object out of the way.
class Loading : public Script {
 public:
  AnimationPlayer* anim = nullptr;
  GameObject* ball = nullptr;

  void loading();

  static void reflect(ClassBuilder<Loading>& r) {
    r.field("anim", &Loading::anim)
        .field("ball", &Loading::ball)
        .method<&Loading::loading>("loading")
        .method<&Loading::balltransform>("balltransform");
  }

 private:
  void balltransform();
};

// The sound switch: two controls, one shown at a time. Each control is named after the state
// it shows, so pressing the one shown while the sound is on (AudioOn) silences the game.
// Nothing is remembered between runs.
class Sound : public Script {
 public:
  GameObject* SoundOn = nullptr;
  GameObject* SoundOff = nullptr;
  GameObject* Listener = nullptr;  // held for the scene; the volume is the listener service's

  void AudioOn();
  void AudioOff();

  static void reflect(ClassBuilder<Sound>& r) {
    r.field("SoundOn", &Sound::SoundOn)
        .field("SoundOff", &Sound::SoundOff)
        .field("Listener", &Sound::Listener)
        .method<&Sound::AudioOn>("AudioOn")
        .method<&Sound::AudioOff>("AudioOff");
  }

 private:
  void set_volume(float volume);
};

}  // namespace kb
