// platform/audio: the listener's master volume and the sound sources.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/scene.hpp"
#include "platform/script/reflect.hpp"

namespace kb {

// The one listener of the game: a master volume that scales every sound, and the sounds
// started this frame, which the front end's device mixes (or nothing, without a device).
class AudioListener {
 public:
  float volume() const { return volume_; }
  // Clamped to 0..1.
  void set_volume(float v);

  struct Played {
    std::string sound;
    float volume;
  };
  void play(const std::string& sound, float volume = 1);
  // The sounds started since the last call, already scaled by the master volume.
  std::vector<Played> take_played();

 private:
  float volume_ = 1;
  std::vector<Played> played_;
};

// Plays a named sound when its object becomes active (if play_on_active) or when asked.
class SoundSource : public Component {
 public:
  std::string sound;
  float volume = 1;
  bool play_on_active = true;

  // Also callable by name ("play"), from buttons and clip events.
  void play();
  void on_attach() override;
  void on_active_changed(bool active) override;

  static void reflect(ClassBuilder<SoundSource>& c);
};

}  // namespace kb
