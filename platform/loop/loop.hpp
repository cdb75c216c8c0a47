// platform/loop: the frame, its order of phases, the fixed step and time.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/scene/scene.hpp"
#include "platform/script/script.hpp"

namespace kb {

// One frame of the game, in a fixed order of phases:
//   input (done by the caller before frame()), start, fixed steps, update, delayed calls,
//   animation, late update, end of frame.
// The same frame times give the same game.
class Loop {
 public:
  static constexpr float kFixedStep = 1.0f / 60.0f;
  static constexpr int kMaxStepsPerFrame = 6;
  // The one clamp of the frame time: a longer frame runs as this much game time (real time
  // goes on as it came), so a hitch slows the game down rather than letting it jump.
  static constexpr float kMaxFrameTime = 0.1f;

  explicit Loop(Scene& scene) : scene_(scene) {}

  // Runs one frame that took `frame_time` seconds of wall-clock time.
  void frame(float frame_time);

  // While paused, game time stands still and no script runs; real time goes on.
  void pause();
  void resume();
  bool paused() const { return paused_; }

  // Fraction of a fixed step left over, for drawing bodies between the last two steps.
  float interpolation() const { return accumulator_ / kFixedStep; }
  int steps_last_frame() const { return steps_last_frame_; }

 private:
  void fixed_steps(float dt);
  // A template, not a std::function: this runs once per script and pass, every frame.
  template <class Call>
  void for_each_running(Pass pass, Call call);

  // The started scripts, in scene order, that a pass calls: those whose class was not found to
  // leave its callback empty. Made again from the scene's list after it changes.
  struct PassScripts {
    std::vector<Script*> scripts;
    std::uint64_t changes_seen = static_cast<std::uint64_t>(-1);
  };
  PassScripts& pass_scripts(Pass pass);

  Scene& scene_;
  std::array<PassScripts, 3> passes_;
  float accumulator_ = 0;
  bool paused_ = false;
  int steps_last_frame_ = 0;
};

}  // namespace kb
