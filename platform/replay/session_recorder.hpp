// Recording a session as it runs, and playing one back with its checks.
#pragma once

#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/replay/recording.hpp"

namespace kb {

class Scene;

// The parts of the state as a recording last named them; a new hash becomes a check that
// lists only what changed since.
class PartTable {
 public:
  RecordedCheck check(std::size_t frame, const StateHash& hash);
  // Takes in a recorded check.
  void apply(const RecordedCheck& check);
  // The parts whose hash differs from `hash`, in the order of `hash` (gone ones last).
  std::vector<std::string> differing(const StateHash& hash) const;

 private:
  std::map<std::string, std::uint64_t> parts_;
};

// Writes a session as it is played: the stored values at the start (taken before the first
// input or frame), every action through the player's input, every frame's length, and a state
// hash after the frame in which each further second of real time was reached.
class SessionRecorder {
 public:
  SessionRecorder(Scene& scene, PlayerInput& input, std::ostream& out);
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  void after_frame(float frame_time);
  // A last check (unless the last frame had one) and the end line; nothing is written after.
  void finish();
  // What finish() would write now, leaving the recording to go on: appended to what was
  // written so far, it makes a whole recording of the session up to this frame.
  std::string ending();

 private:
  void begin();
  void write_ending(std::ostream& out, PartTable& table);

  Scene& scene_;
  PlayerInput& input_;
  std::ostream& out_;
  PartTable table_;
  int watcher_ = 0;
  bool begun_ = false;
  bool finished_ = false;
  bool input_pending_ = false;  // input written since the last frame
  std::size_t frames_ = 0;
  std::size_t checked_frame_ = 0;  // the frame of the last check written
  double seconds_ = 0;
  double next_check_ = 1;
};

// What playing a recording back found.
struct Playback {
  std::size_t frames = 0;  // frames played
  std::size_t checks = 0;  // checks that were equal
  // Set when the state differed: the frame whose hash differs (counted from 1), the parts
  // that differ, or the recorded input that no longer fits the game.
  std::optional<std::size_t> diverged_at;
  std::size_t equal_at = 0;  // the frame of the last check that was equal (0: the start)
  std::vector<std::string> differing;
  std::string error;
};

// Plays the recording's frames with their input and checks every recorded hash, stopping at
// the first that differs. The scene must be loaded with the recording's start values.
Playback play_recording(Scene& scene, class Loop& loop, PlayerInput& input,
                        const Recording& recording);

}  // namespace kb
