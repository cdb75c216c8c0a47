#include "app/sound/mixer.hpp"

#include <algorithm>
#include <cstdio>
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

// The louder of the active music sources of the scene: its sound (none: empty) and volume.
std::pair<const std::string*, float> wanted_music(const Scene& scene) {
  static const std::string none;
  std::pair<const std::string*, float> best{&none, 0};
  for (const GameObject* o : scene.active_objects_with<SoundSource>()) {
    const SoundSource* s = o->get<SoundSource>();
    if (is_music(s->sound) && s->volume > best.second) best = {&s->sound, s->volume};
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
#ifdef __EMSCRIPTEN__
  // Every channel carries the same mix, and the page's audio graph plays a mono source on both
  // speakers as it is: one channel halves what the page copies out of the game for each buffer.
  want.channels = 1;
#else
  want.channels = 2;
#endif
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
  set_music(*music, volume * listener->volume());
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
  const float gain = muted ? 0.0f : 1.0f;
  if (!device_ || gain == gain_) return;
  SDL_LockAudioDevice(device_);
  gain_ = gain;
  SDL_UnlockAudioDevice(device_);
}

void Mixer::callback(void* self, Uint8* stream, int length) {
  auto* mixer = static_cast<Mixer*>(self);
  const int frames = length / static_cast<int>(sizeof(float)) / mixer->channels_;
  mixer->mix(reinterpret_cast<float*>(stream), frames);
}

void Mixer::mix(float* out, int frames) {
  // Voice by voice into the frames' sums: each frame adds its voices in the same order as
  // adding them frame by frame would, so the sums are the same to the bit.
  sums_.assign(static_cast<std::size_t>(frames), 0.0f);
  for (Voice& v : voices_) {
    const std::vector<float>& samples = *v.samples;
    for (float& sum : sums_) {
      if (v.position >= samples.size()) {
        if (!v.loop) break;
        v.position = 0;
      }
      sum += samples[v.position++] * v.gain;
    }
  }
  // The output gain glides over about 20 ms, so muting never clicks.
  const float step = 1.0f / (0.02f * static_cast<float>(rate_));
  for (const float sum : sums_) {
    current_gain_ += std::clamp(gain_ - current_gain_, -step, step);
    const float s = std::clamp(sum * current_gain_, -1.0f, 1.0f);
    for (int c = 0; c < channels_; ++c) *out++ = s;
  }
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= v.samples->size(); });
}

}  // namespace kb
