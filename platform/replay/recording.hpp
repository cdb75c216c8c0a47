// platform/replay: whole sessions recorded, played back and checked by their state hash.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "platform/replay/player_input.hpp"
#include "platform/replay/state_hash.hpp"

namespace kb {

// A whole play session as text, one item a line, read top to bottom:
//
//   knockball-session 1
//   value <number> <key>          a stored value the game started with (before any frame)
//   axes <horizontal> <vertical>  input before the next frame, in the order it happened ...
//   hold <path>                   ... a button held down (the rest of the line is its object's
//   release <path>                    path from the top-level object)
//   fire <path>
//   close-advert
//   pause | resume
//   call <method>                 a script method called by name (a tool's way into a level)
//   frame <seconds>               one frame of that length runs
//   check <hash>                  the state hash after the frame just run
//   part <hash> <name>            a part of the state that changed since the previous check
//   gone <name>                   a part that no longer exists
//   end <frames>
//
// Input after the last frame is of a frame that never ran, and plays no part.
// Numbers are written so that they read back to the same bits. Blank lines and lines starting
// with '#' are ignored.
inline constexpr int kRecordingVersion = 1;

struct RecordedFrame {
  std::vector<InputAction> input;  // carried out before the frame
  float seconds = 0;
};

struct RecordedCheck {
  std::size_t frame = 0;  // the number of frames run before it
  std::uint64_t total = 0;
  std::vector<StatePart> changed;
  std::vector<std::string> gone;
};

struct Recording {
  std::map<std::string, int> start_values;
  std::vector<RecordedFrame> frames;
  std::vector<RecordedCheck> checks;
  bool ended = false;  // false: the recording was cut short (the game stopped before its end)
};

// Line writers, for a recorder that writes as the session goes.
void write_header(std::ostream& out, const std::map<std::string, int>& start_values);
void write_action(std::ostream& out, const InputAction& action);
void write_frame(std::ostream& out, float seconds);
void write_check(std::ostream& out, const RecordedCheck& check);
void write_end(std::ostream& out, std::size_t frames);

// Throws std::runtime_error naming `name` and the line: not a session, an unknown version, a
// malformed line, a line after the end.
Recording read_recording(std::istream& in, const std::string& name);

// The shortest text that reads back to the same bits.
std::string exact_text(float value);

}  // namespace kb
