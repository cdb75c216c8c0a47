#include "game/progress/loading_sound.hpp"

#include "game/outcome/scene_refs.hpp"
#include "platform/audio/audio.hpp"

namespace kb {

void LoadingScreen::show() {
  play(anim, "LoadingAnim");
  invoke("balltransform", 2);
}

void LoadingScreen::park_ball() {
  set_position(ball, {0, -30, 0});
}

void SoundSwitch::turn_sound_off() {
  set_active(on_control, false);
  set_active(off_control, true);
  set_volume(0);
}

void SoundSwitch::turn_sound_on() {
  set_active(off_control, false);
  set_active(on_control, true);
  set_volume(1);
}

void SoundSwitch::set_volume(float volume) {
  // Without an audio listener (a run with no sound at all) there is nothing to turn down.
  if (auto* listener = scene().find_service<AudioListener>()) listener->set_volume(volume);
}

}  // namespace kb
