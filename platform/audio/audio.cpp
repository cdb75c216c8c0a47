/*
 * Keeps volumes within range and queues started sounds. A SoundSource looks up the scene's
 * AudioListener and hands it a name and volume, which wait there until take_played() empties the
 * queue.
 */
#include "platform/audio/audio.hpp"

#include <algorithm>
#include <utility>

namespace kb {

namespace {

// Anything that is not a number in 0..1 (NaN included) is brought into it.
float unit(float v) {
  return v >= 0 ? std::min(v, 1.0f) : 0.0f;
}

}  // namespace

void AudioListener::set_volume(float v) {
  volume_ = unit(v);
}

void AudioListener::play(const std::string& sound, float volume) {
  // Scaled now, so a later set_volume leaves queued sounds unchanged.
  played_.push_back({sound, unit(volume) * volume_});
}

std::vector<AudioListener::Played> AudioListener::take_played() {
  return std::exchange(played_, {});
}

void SoundSource::play() {
  if (sound.empty()) return;
  if (auto* listener = scene().find_service<AudioListener>()) listener->play(sound, volume);
}

void SoundSource::on_attach() {
  // An object already active when the component is attached is treated as just activated.
  if (object().active_in_scene()) on_active_changed(true);
}

void SoundSource::on_active_changed(bool active) {
  if (active && play_on_active) play();
}

void SoundSource::reflect(ClassBuilder<SoundSource>& c) {
  c.field("sound", &SoundSource::sound)
      .field("volume", &SoundSource::volume)
      .field("play_on_active", &SoundSource::play_on_active)
      .method<&SoundSource::play>("play");
}

}  // namespace kb
