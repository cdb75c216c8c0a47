// A level run (--level N --replay FILE): a level entered and played from its replay.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>

#include "app/headless/headless.hpp"
#include "app/headless/session.hpp"
#include "platform/replay/level_replay.hpp"

namespace kb {

struct LevelRunResult {
  enum class Outcome { Complete, Failed, NotComplete };
  Outcome outcome = Outcome::NotComplete;
  double seconds = 0;  // from the level's opening to its completion
};

// Enters level n of a loaded game through its real entry operation, with the stored progress
// raised so that level n is open (never lowered), plays the replay from the moment the level
// opens, and watches for the level's completion (its completion clip starting) or the ball
// being knocked out. A completed run returns once the game has recorded the clear and the
// store has committed it.
LevelRunResult run_level(Session& session, int level, const Replay& replay);

// Enters level n of a loaded game through the menu's real entry operation, with the progress
// set so that level n is open; false when the scene has no such level.
bool enter_level(Session& session, int level);

// The same, and runs the game on until the level shows (the menu's entry takes a while): the
// ball at the level's start, at rest. False when the scene has no such level.
bool enter_level_now(Session& session, int level);

// The level being played (its object active), or 0 in the menus.
int level_being_played(const Session& session);

// One fixed step of a level with this input: the stick's axes set, the buttons pressed.
void play_step(Session& session, const InputFrame& in);

// The same with the input made step by step (a solver's policy); runs at most max_steps.
using InputSource = std::function<InputFrame(int step)>;
LevelRunResult run_level(Session& session, int level, const InputSource& input, int max_steps);

struct LevelRunOptions {
  std::filesystem::path scene;
  int level = 0;
  std::filesystem::path replay;
  std::filesystem::path save_dir;
  // Stops the run this many seconds after the level opened (0: play it out).
  float stop_at = 0;
  // Runs after the last frame (a screenshot); a non-zero result is the exit code.
  std::function<int(Session&)> finish;
  RunRecording recording;
};

// Prints "level N: complete in S s" (0), "level N: failed" or "level N: not complete" (1);
// a scene or replay that does not load prints why (2).
int run_level_command(const LevelRunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kb
