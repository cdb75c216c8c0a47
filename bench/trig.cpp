// What the game's own sine, cosine and arc tangent cost a frame against the C library's.
// Level 17's replay (rockets, bullets and crates) is played once with every call recorded: the
// game's calls (kb::sine and the rest, reached through the linker's --wrap) and Box2D's (the C
// names in platform/trig/c_library.cpp, whose calls of kb::sine and the rest are wrapped too).
// Then the recorded calls are evaluated again and again, alternately by the project's functions and
// by the C library's (libm's own definitions, looked up in libm), and the paired medians are
// divided by the frames.
#include "platform/trig/trig.hpp"

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/headless/level_run.hpp"
#include "app/headless/paths.hpp"
#include "app/headless/session.hpp"
#include "platform/replay/level_replay.hpp"

namespace {

enum class Kind { Sine, Cosine, SineCosine, ArcTangent2 };
struct Call {
  Kind kind;
  float a;
  float b;
};
std::vector<Call> calls;

}  // namespace

// The wrapped functions: recorded, then answered by the real ones. The names are the ones the
// linker's --wrap gives (__wrap_ and __real_ before the mangled name).
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {
float __real__ZN2kb4sineEf(float x);
float __real__ZN2kb6cosineEf(float x);
void __real__ZN2kb11sine_cosineEfRfS0_(float x, float& s, float& c);
float __real__ZN2kb12arc_tangent2Eff(float y, float x);

float __wrap__ZN2kb4sineEf(float x) {
  calls.push_back({Kind::Sine, x, 0});
  return __real__ZN2kb4sineEf(x);
}
float __wrap__ZN2kb6cosineEf(float x) {
  calls.push_back({Kind::Cosine, x, 0});
  return __real__ZN2kb6cosineEf(x);
}
void __wrap__ZN2kb11sine_cosineEfRfS0_(float x, float& s, float& c) {
  calls.push_back({Kind::SineCosine, x, 0});
  __real__ZN2kb11sine_cosineEfRfS0_(x, s, c);
}
float __wrap__ZN2kb12arc_tangent2Eff(float y, float x) {
  calls.push_back({Kind::ArcTangent2, y, x});
  return __real__ZN2kb12arc_tangent2Eff(y, x);
}

// Box2D's calls, by their C names, are platform/trig/c_library.cpp's: their calls of the
// functions above are wrapped too.
}
// NOLINTEND(bugprone-reserved-identifier)

namespace {

struct Functions {
  float (*sine)(float);
  float (*cosine)(float);
  void (*sine_cosine)(float, float*, float*);
  float (*arc_tangent2)(float, float);
};

void own_sine_cosine(float x, float* s, float* c) {
  __real__ZN2kb11sine_cosineEfRfS0_(x, *s, *c);
}

// NOLINTNEXTLINE(bugprone-reserved-identifier)
Functions own() {
  return {__real__ZN2kb4sineEf, __real__ZN2kb6cosineEf, own_sine_cosine,
          __real__ZN2kb12arc_tangent2Eff};
}

Functions c_library() {
  void* libm = dlopen("libm.so.6", RTLD_NOW);
  if (!libm) return {};
  return {reinterpret_cast<float (*)(float)>(dlsym(libm, "sinf")),
          reinterpret_cast<float (*)(float)>(dlsym(libm, "cosf")),
          reinterpret_cast<void (*)(float, float*, float*)>(dlsym(libm, "sincosf")),
          reinterpret_cast<float (*)(float, float)>(dlsym(libm, "atan2f"))};
}

// Seconds to evaluate every recorded call once; the sum keeps the calls from being dropped.
double evaluate(const Functions& f, float& sum) {
  const auto start = std::chrono::steady_clock::now();
  for (const Call& call : calls) {
    float s = 0;
    float c = 0;
    switch (call.kind) {
      case Kind::Sine:
        sum += f.sine(call.a);
        break;
      case Kind::Cosine:
        sum += f.cosine(call.a);
        break;
      case Kind::SineCosine:
        f.sine_cosine(call.a, &s, &c), sum += s + c;
        break;
      case Kind::ArcTangent2:
        sum += f.arc_tangent2(call.a, call.b);
        break;
    }
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  constexpr int kLevel = 17;
  constexpr int kRounds = 15;
  const std::filesystem::path scene = kb::find_game_scene();
  kb::Session session;
  session.load(scene);
  const kb::Replay replay = kb::Replay::load(scene.parent_path() / "replays" / "level17.replay");
  int frames = 0;
  const auto start = std::chrono::steady_clock::now();
  const kb::LevelRunResult result = kb::run_level(
      session, kLevel,
      [&](int step) {
        frames = step + 1;
        return replay.at(step);
      },
      replay.length() + 120);
  const double frame_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
      frames;
  const Functions theirs = c_library();
  if (!theirs.sine || !theirs.cosine || !theirs.sine_cosine || !theirs.arc_tangent2) {
    std::fprintf(stderr, "trig bench: no sinf, cosf, sincosf or atan2f in libm.so.6\n");
    return 1;
  }
  std::vector<double> own_s, theirs_s, differences;
  float sum = 0;
  for (int round = 0; round < kRounds; ++round) {
    own_s.push_back(evaluate(own(), sum));
    theirs_s.push_back(evaluate(theirs, sum));
    differences.push_back(own_s.back() - theirs_s.back());
  }
  const double per_frame = 1e6 / frames;  // seconds of all calls -> microseconds a frame
  const double per_call = 1e9 / static_cast<double>(calls.size());
  std::printf(
      "level %d's replay (%s): %d frames, %.3f ms a frame in all, %.1f trig calls a frame\n",
      kLevel, result.outcome == kb::LevelRunResult::Outcome::Complete ? "cleared" : "not cleared",
      frames, frame_ms, static_cast<double>(calls.size()) / frames);
  std::printf("medians of %d paired rounds (checksum %g):\n", kRounds, static_cast<double>(sum));
  std::printf("  own functions    %7.3f us a frame, %5.1f ns a call\n", median(own_s) * per_frame,
              median(own_s) * per_call);
  std::printf("  C library's      %7.3f us a frame, %5.1f ns a call\n",
              median(theirs_s) * per_frame, median(theirs_s) * per_call);
  std::printf("  difference       %+7.3f us a frame (%.3f %% of the frame)\n",
              median(differences) * per_frame, median(differences) * per_frame / (frame_ms * 10));
  return 0;
}
