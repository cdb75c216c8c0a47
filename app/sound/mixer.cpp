#include "app/sound/mixer.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <utility>
#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <unistd.h>
#endif

#include "app/headless/message.hpp"
#include "app/sound/synth.hpp"
#include "platform/audio/audio.hpp"
#include "platform/scene/scene.hpp"

namespace kb {

namespace {

bool is_music(const std::string& name) {
  return name.rfind("music_", 0) == 0;
}

// The louder of the active music sources of the scene: its sound and volume.
std::pair<std::string, float> wanted_music(const Scene& scene) {
  std::pair<std::string, float> best{"", 0};
  for (const GameObject* o : scene.active_objects_with<SoundSource>()) {
    const SoundSource* s = o->get<SoundSource>();
    if (is_music(s->sound) && s->volume > best.second) best = {s->sound, s->volume};
  }
  return best;
}

// While it lives, what the process writes to its standard error goes nowhere: the sound
// library prints its own lines there when it finds no sound card, before the game can say so.
class QuietStderr {
 public:
  QuietStderr() {
#ifndef __EMSCRIPTEN__
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) {
      std::fflush(stderr);
      quiet_ = dup2(null, STDERR_FILENO) >= 0;
    }
    if (null >= 0) close(null);
#endif
  }
  ~QuietStderr() {
#ifndef __EMSCRIPTEN__
    if (quiet_) dup2(saved_, STDERR_FILENO);
    if (saved_ >= 0) close(saved_);
#endif
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
#ifndef __EMSCRIPTEN__
  int saved_ = -1;
  bool quiet_ = false;
#endif
};

}  // namespace

Mixer::~Mixer() {
  if (device_) SDL_CloseAudioDevice(device_);
}

bool Mixer::open(std::ostream& warn) {
  if (std::exchange(tried_, true)) return is_open();
  SDL_AudioSpec want{}, have{};
  want.freq = rate_;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &Mixer::callback;
  want.userdata = this;
  {
    const QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
      device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  }
  if (!device_) {
    message(warn) << "playing without sound (" << SDL_GetError() << ")\n";
    return false;
  }
  rate_ = have.freq;
  channels_ = have.channels;
  for (std::string_view name : sound_names()) bank_[std::string(name)] = synthesize(name, rate_);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

const std::vector<float>* Mixer::samples(const std::string& name) {
  auto it = bank_.find(name);
  return it == bank_.end() || it->second.empty() ? nullptr : &it->second;
}

void Mixer::update(Scene& scene) {
  AudioListener* listener = scene.find_service<AudioListener>();
  if (!listener) return;
  const auto played = listener->take_played();
  if (!device_) return;
  for (const auto& p : played)
    if (!is_music(p.sound)) play(p.sound, p.volume);
  const auto [music, volume] = wanted_music(scene);
  set_music(music, volume * listener->volume());
}

void Mixer::play(const std::string& name, float gain) {
  const std::vector<float>* s = samples(name);
  if (!s || gain <= 0) return;
  SDL_LockAudioDevice(device_);
  voices_.push_back({s, 0, gain, false, name});
  SDL_UnlockAudioDevice(device_);
}

void Mixer::set_music(const std::string& name, float gain) {
  const std::vector<float>* s = name.empty() ? nullptr : samples(name);
  SDL_LockAudioDevice(device_);
  auto it = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.loop; });
  if (it != voices_.end() && (it->name != name || !s)) {
    voices_.erase(it);
    it = voices_.end();
  }
  if (it != voices_.end())
    it->gain = gain;
  else if (s)
    voices_.push_back({s, 0, gain, true, name});
  SDL_UnlockAudioDevice(device_);
}

std::vector<std::string> Mixer::music() const {
  std::vector<std::string> names;
  SDL_LockAudioDevice(device_);
  for (const Voice& v : voices_)
    if (v.loop) names.push_back(v.name);
  SDL_UnlockAudioDevice(device_);
  return names;
}

void Mixer::set_muted(bool muted) {
  if (!device_) return;
  SDL_LockAudioDevice(device_);
  gain_ = muted ? 0.0f : 1.0f;
  SDL_UnlockAudioDevice(device_);
}

void Mixer::callback(void* self, Uint8* stream, int length) {
  auto* mixer = static_cast<Mixer*>(self);
  const int frames = length / static_cast<int>(sizeof(float)) / mixer->channels_;
  mixer->mix(reinterpret_cast<float*>(stream), frames);
}

void Mixer::mix(float* out, int frames) {
  std::memset(out, 0, sizeof(float) * static_cast<std::size_t>(frames * channels_));
  // The output gain glides over about 20 ms, so muting never clicks.
  const float step = 1.0f / (0.02f * static_cast<float>(rate_));
  for (int f = 0; f < frames; ++f) {
    current_gain_ += std::clamp(gain_ - current_gain_, -step, step);
    float sum = 0;
    for (Voice& v : voices_) {
      if (v.position >= v.samples->size()) {
        if (!v.loop) continue;
        v.position = 0;
      }
      sum += (*v.samples)[v.position++] * v.gain;
    }
    const float s = std::clamp(sum * current_gain_, -1.0f, 1.0f);
    for (int c = 0; c < channels_; ++c) out[f * channels_ + c] = s;
  }
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= v.samples->size(); });
}

}  // namespace kb
