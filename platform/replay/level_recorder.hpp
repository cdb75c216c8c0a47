// The level recorder: the player's input in a level written as a replay.
#pragma once

#include <string>
#include <vector>

#include "platform/replay/level_replay.hpp"

namespace kb {

class GameObject;
class Loop;

// Records what the player does in a level, per fixed step, from the moment the level opens:
// the same count a level run replays from. Opening another level starts a new recording.
class ReplayRecorder {
 public:
  // `levels` holds the level objects, level 1 first (null for a level the scene lacks);
  // `loop` is the one that runs them.
  ReplayRecorder(std::vector<GameObject*> levels, const Loop& loop);

  // Before a frame: the axes the player set and the buttons pressed in its input phase.
  void before_frame(float horizontal, float vertical, std::vector<std::string> presses);
  // After the frame: counts the fixed steps it ran.
  void after_frame();

  int level() const { return level_; }
  const Replay& replay() const { return replay_; }

 private:
  int open_level() const;

  std::vector<GameObject*> levels_;
  const Loop& loop_;
  int level_ = 0;
  int step_ = 0;
  Replay replay_;
};

}  // namespace kb
