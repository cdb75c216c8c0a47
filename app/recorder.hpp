// The level recorder: the player's input in a level written as a replay.
#pragma once

#include <string>
#include <vector>

#include "app/replay.hpp"
#include "app/session.hpp"

namespace kb {

// Records what the player does in a level, per fixed step, from the moment the level opens:
// the same count a level run replays from. Opening another level starts a new recording.
class ReplayRecorder {
 public:
  explicit ReplayRecorder(Session& session);

  // Before a frame: the axes the player set and the buttons pressed in its input phase.
  void before_frame(float horizontal, float vertical, std::vector<std::string> presses);
  // After the frame: counts the fixed steps it ran.
  void after_frame();

  int level() const { return level_; }
  const Replay& replay() const { return replay_; }

 private:
  int open_level() const;

  Session& session_;
  std::vector<GameObject*> levels_;
  int level_ = 0;
  int step_ = 0;
  Replay replay_;
};

}  // namespace kb
