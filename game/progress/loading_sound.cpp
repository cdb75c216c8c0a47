#include "game/progress/loading_sound.hpp"

#include "game/outcome/scene_refs.hpp"
#include "platform/audio/audio.hpp"

namespace kb {

void Loading::loading() {
  play(anim, "LoadingAnim");
  invoke("balltransform", 2);
}

void Loading::balltransform() {
  set_position(ball, {0, -30, 0});
}

void Sound::AudioOn() {
  set_active(SoundOn, false);
  set_active(SoundOff, true);
  set_volume(0);
}

void Sound::AudioOff() {
  set_active(SoundOff, false);
  set_active(SoundOn, true);
  set_volume(1);
}

void Sound::set_volume(float volume) {
  // Without an audio listener (a run with no sound at all) there is nothing to turn down.
  if (auto* listener = scene().find_service<AudioListener>()) listener->set_volume(volume);
}

}  // namespace kb
