// app/sound: the game's sounds, made in code, and the mixer that plays them.
#pragma once

#include <SDL.h>

#include <iosfwd>
#include <string>
#include <unordered_map>
#include <vector>

namespace kb {

class Scene;

// The audio device: mixes the game's synthesised sounds and its music loop. Without a device
// it stays silent and the game goes on.
class Mixer {
 public:
  Mixer() = default;
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Opens the default output, the first time it is called (a game loaded again keeps the
  // device it had); on failure prints one warning line and stays silent.
  bool open(std::ostream& warn);
  bool is_open() const { return device_ != 0; }
  // Whether the output ramps to silence (see set_muted).
  bool muted() const { return gain_ == 0; }

  // Starts the sounds the scene played this frame, and keeps the music of the active
  // SoundSources named "music_..." looping at the master volume.
  void update(Scene& scene);
  // Silence while the game is paused in the background or behind an advert.
  void set_muted(bool muted);
  // The music looping now: one loop at most.
  std::vector<std::string> music() const;

 private:
  struct Voice {
    const std::vector<float>* samples;
    std::size_t position = 0;
    float gain = 1;
    bool loop = false;
    std::string name;
  };
  static void callback(void* self, Uint8* stream, int length);
  void mix(float* out, int frames);
  void play(const std::string& name, float gain);
  void set_music(const std::string& name, float gain);
  const std::vector<float>* samples(const std::string& name);

  SDL_AudioDeviceID device_ = 0;
  bool tried_ = false;
  int rate_ = 48000;
  int channels_ = 2;
  std::unordered_map<std::string, std::vector<float>> bank_;
  std::vector<Voice> voices_;  // guarded by the device lock
  std::vector<float> sums_;    // the callback's own: the frames' sums of the voices
  float gain_ = 1;             // what the output ramps towards: 0 muted, 1 otherwise
  float current_gain_ = 1;
};

}  // namespace kb
