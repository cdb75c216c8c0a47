// Each sound is a few oscillators with envelopes: short and bright for actions (shot, jump,
// click), noisy and long for blasts, a chime for success and a falling tune for failure.
#include "app/sound/synth.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace kb {

namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

// The gate for synthesize: a name missing here gives no samples even if compose knows it. A new
// name also needs a branch in compose, and one in length_of unless 0.25 s is enough.
constexpr std::array<std::string_view, 10> kNames{"shot",   "rocket",    "explosion", "jump",
                                                  "freeze", "knockout",  "fail",      "complete",
                                                  "click",  "music_menu"};

// A sound being written: samples at a rate, mixed into by the parts below.
struct Track {
  int rate;
  std::vector<float> samples;
  std::uint32_t noise_state = 0x9E3779B9u;

  // Starts silent, since the parts add to the samples; 0.25 s at 48000 Hz makes 12000 zeros.
  Track(int r, float seconds)
      : rate(r),
        samples(static_cast<std::size_t>(std::max(0.0f, seconds) * static_cast<float>(r))) {}
  float t(std::size_t i) const { return static_cast<float>(i) / static_cast<float>(rate); }
  // The sample index of a time, held within the track, so a part that runs past the end is cut
  // there instead of writing outside the vector.
  std::size_t at(float seconds) const {
    return std::min(samples.size(),
                    static_cast<std::size_t>(std::max(0.0f, seconds) * static_cast<float>(rate)));
  }
  // A xorshift generator, whose state must not be zero or it would stay zero. The fixed seed makes
  // a sound come out the same each time, and successive hisses in one track continue the same
  // sequence, so their order matters.
  float noise() {
    noise_state ^= noise_state << 13;
    noise_state ^= noise_state >> 17;
    noise_state ^= noise_state << 5;
    return static_cast<float>(noise_state) / 2147483648.0f - 1.0f;
  }
};

enum class Wave { Sine, Square, Triangle, Saw };

// The phase counts cycles, not radians, and only its fraction is used: 2.25 gives p = 0.25, the
// top of the sine. The triangle starts at its peak, 1 at p = 0 and -1 at p = 0.5.
float wave(Wave w, float phase) {
  const float p = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine:
      return std::sin(kTau * p);
    case Wave::Square:
      return p < 0.5f ? 1.0f : -1.0f;
    case Wave::Triangle:
      return 4 * std::abs(p - 0.5f) - 1;
    case Wave::Saw:
      return 2 * p - 1;
  }
  return 0;
}

// Quick rise, exponential fall: the envelope of a struck or plucked note.
float pluck(float t, float length, float decay) {
  // The first sample of a part may lie just before its start, because Track::at rounds down; it
  // gets silence.
  if (t < 0 || t > length) return 0;
  // Rising over 4 ms and closing over the last 10 ms keeps both ends of a note from clicking.
  const float attack = std::min(1.0f, t / 0.004f);
  const float release = std::min(1.0f, (length - t) / 0.01f);
  return attack * release * std::exp(-t * decay);
}

// A note whose pitch slides from f0 to f1 over its length.
void tone(Track& tr, Wave w, float start, float length, float f0, float f1, float gain,
          float decay) {
  float phase = 0;
  for (std::size_t i = tr.at(start); i < tr.at(start + length); ++i) {
    const float t = tr.t(i) - start;
    const float f = f0 + (f1 - f0) * (t / length);
    // The phase is summed step by step because the pitch moves: multiplying f by t instead would
    // make the heard pitch slide twice as far as f1 - f0.
    phase += f / static_cast<float>(tr.rate);
    tr.samples[i] += gain * pluck(t, length, decay) * wave(w, phase);
  }
}

// Noise through a low-pass whose cut-off slides from c0 to c1 (0..1 of the band).
void hiss(Track& tr, float start, float length, float c0, float c1, float gain, float decay) {
  float low = 0;
  for (std::size_t i = tr.at(start); i < tr.at(start + length); ++i) {
    const float t = tr.t(i) - start;
    const float cut = c0 + (c1 - c0) * (t / length);
    // A one-pole filter: low moves towards the noise by the fraction cut, so 1 would pass the
    // noise unchanged and values near 0 leave a dull rumble. The explosion goes from 0.5 to 0.02
    // and darkens as it fades.
    low += cut * (tr.noise() - low);
    tr.samples[i] += gain * pluck(t, length, decay) * low;
  }
}

// Equal temperament: 12 semitones double the frequency, so -12 gives 220 Hz and 3 gives about 523
// Hz.
float note(int semitones_from_a4) {
  return 440.0f * std::pow(2.0f, static_cast<float>(semitones_from_a4) / 12.0f);
}

void menu_music(Track& tr) {
  // Four bars, C - Am - F - G, at 112 beats a minute, one bar per chord.
  const float beat = 60.0f / 112.0f;
  const int roots[] = {-9, -12, -16, -14};  // C4 A3 F3 G3 from A4
  // Semitones from each bar's root to its third: 4 for the major chords, 3 for A minor.
  const int thirds[] = {4, 3, 4, 4};
  for (int bar = 0; bar < 4; ++bar) {
    const float bar_start = static_cast<float>(bar) * 4 * beat;
    const int root = roots[bar];
    for (int b = 0; b < 4; ++b) {
      const float s = bar_start + static_cast<float>(b) * beat;
      // The bass plays an octave below the root and stops just short of the next beat.
      tone(tr, Wave::Triangle, s, beat * 0.95f, note(root - 12), note(root - 12), 0.32f, 2.5f);
      // Root, third, fifth and octave in eighth notes: b * 2 + k runs from 0 to 7 over a bar, so
      // the figure is played twice.
      const int arp[] = {0, thirds[bar], 7, 12};
      for (int k = 0; k < 2; ++k) {
        const float hs = s + static_cast<float>(k) * beat * 0.5f;
        tone(tr, Wave::Square, hs, beat * 0.45f, note(root + arp[(b * 2 + k) % 4]),
             note(root + arp[(b * 2 + k) % 4]), 0.06f, 7);
        hiss(tr, hs, 0.05f, 0.9f, 0.9f, 0.05f, 60);
      }
      // A sine dropping from 120 to 45 Hz serves as a drum on the first and third beats.
      if (b % 2 == 0) tone(tr, Wave::Sine, s, 0.18f, 120, 45, 0.5f, 14);
    }
    // One long note a bar, from the third beat to 3.8 beats in, so the last one ends before the
    // loop comes round.
    const int melody[] = {12, 7, 9, 7};
    tone(tr, Wave::Sine, bar_start + 2 * beat, beat * 1.8f, note(root + melody[bar]),
         note(root + melody[bar]), 0.12f, 1.2f);
  }
}

// Gains count only against the other parts of the same sound, as synthesize rescales the total
// afterwards.
void compose(std::string_view name, Track& tr) {
  if (name == "shot") {
    hiss(tr, 0, 0.12f, 0.8f, 0.2f, 0.5f, 25);
    tone(tr, Wave::Square, 0, 0.12f, 900, 180, 0.25f, 22);
  } else if (name == "rocket") {
    hiss(tr, 0, 0.6f, 0.05f, 0.35f, 0.7f, 3);
    tone(tr, Wave::Saw, 0, 0.6f, 70, 110, 0.15f, 3);
  } else if (name == "explosion") {
    hiss(tr, 0, 1.0f, 0.5f, 0.02f, 1.0f, 4);
    tone(tr, Wave::Sine, 0, 0.5f, 90, 35, 0.7f, 6);
  } else if (name == "jump") {
    tone(tr, Wave::Sine, 0, 0.2f, 280, 720, 0.5f, 9);
    tone(tr, Wave::Triangle, 0, 0.2f, 560, 1440, 0.12f, 12);
  } else if (name == "freeze") {
    // Higher tones enter later: the offsets come to 0, about 0.07 and about 0.13 s. The last would
    // end near 0.68 s and is cut at the track's 0.65 s.
    for (float f : {2093.0f, 2637.0f, 3136.0f})
      tone(tr, Wave::Sine, (f - 2093) / 8000, 0.55f, f, f * 1.02f, 0.15f, 5);
    hiss(tr, 0, 0.08f, 0.9f, 0.6f, 0.3f, 30);
  } else if (name == "knockout") {
    tone(tr, Wave::Square, 0, 0.12f, 660, 520, 0.25f, 12);
    tone(tr, Wave::Square, 0.1f, 0.2f, 440, 220, 0.25f, 10);
    hiss(tr, 0.05f, 0.4f, 0.4f, 0.05f, 0.5f, 8);
  } else if (name == "fail") {
    // Three falling notes; the last is held longer and sags by 6 per cent.
    const int tune[] = {-2, -5, -9};
    for (int k = 0; k < 3; ++k)
      tone(tr, Wave::Saw, 0.22f * static_cast<float>(k), k == 2 ? 0.6f : 0.2f, note(tune[k]),
           note(tune[k]) * (k == 2 ? 0.94f : 1.0f), 0.18f, 3);
  } else if (name == "complete") {
    const int tune[] = {3, 7, 10, 15};
    for (int k = 0; k < 4; ++k)
      tone(tr, Wave::Triangle, 0.1f * static_cast<float>(k), k == 3 ? 0.6f : 0.25f, note(tune[k]),
           note(tune[k]), 0.3f, 4);
    // A high note joins at 0.3 s, together with the last and highest note of the rising tune.
    tone(tr, Wave::Sine, 0.3f, 0.6f, note(27), note(27), 0.1f, 5);
  } else if (name == "click") {
    tone(tr, Wave::Sine, 0, 0.03f, 1800, 1400, 0.4f, 120);
  } else if (name == "music_menu") {
    menu_music(tr);
  }
}

float length_of(std::string_view name) {
  // Exactly the 16 beats that menu_music writes, about 8.57 s: the mixer jumps straight back to
  // the first sample, so any other length would break the beat.
  if (name == "music_menu") return 16 * 60.0f / 112.0f;
  if (name == "explosion" || name == "fail") return 1.0f;
  if (name == "complete") return 0.95f;
  if (name == "rocket" || name == "freeze") return 0.65f;
  if (name == "knockout") return 0.5f;
  if (name == "click") return 0.04f;
  return 0.25f;
}

}  // namespace

std::span<const std::string_view> sound_names() {
  return kNames;
}

std::vector<float> synthesize(std::string_view name, int rate) {
  // The rate is a divisor in Track::t and tone, so zero or less is refused along with unknown
  // names.
  if (std::find(kNames.begin(), kNames.end(), name) == kNames.end() || rate <= 0) return {};
  Track tr(rate, length_of(name));
  compose(name, tr);
  // Every sound peaks at the same level, so that their volumes compare.
  float peak = 0;
  for (float s : tr.samples) peak = std::max(peak, std::abs(s));
  // A silent track has no peak to divide by and is left as it is; a peak of 1.6 would halve every
  // sample.
  if (peak > 0)
    for (float& s : tr.samples) s *= 0.8f / peak;
  // A member of a local is not moved implicitly, so without std::move the samples would be copied.
  return std::move(tr.samples);
}

}  // namespace kb
