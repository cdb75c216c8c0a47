// platform/replay: whole sessions recorded, played back and checked by their state hash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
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
// with '#' are ignored; a line may end in CR LF. A line holds no other control character (a
// NUL, a CR inside it): what the reader takes, the writer writes back the same. In a name or a
// key a backslash is written \\ and a control character \xHH, so that any name reads back.
// A last line with no line end was cut short by a game that stopped while writing it: it is
// left out, and the recording is read up to the line before.
inline constexpr int kRecordingVersion = 1;

// The most bytes a recording file may hold: an hour of play at 60 frames a second is about
// 12 MB.
inline constexpr std::size_t kMaxRecordingBytes = std::size_t{64} << 20;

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
  int cut_line = 0;    // the number of a last line left out because it was cut short, or 0
};

// Line writers, for a recorder that writes as the session goes.
void write_header(std::ostream& out, const std::map<std::string, int>& start_values);
void write_action(std::ostream& out, const InputAction& action);
void write_frame(std::ostream& out, float seconds);
void write_check(std::ostream& out, const RecordedCheck& check);
void write_end(std::ostream& out, std::size_t frames);

// The whole recording, written as the line writers write it as it goes; the input taken after
// its last frame is not kept, so none is written.
void write_recording(std::ostream& out, const Recording& recording);

// Throws std::runtime_error naming `name` and the line: not a session, an unknown version, a
// malformed line, a line after the end. Its message quotes at most a short, escaped piece of
// the input.
Recording read_recording(std::istream& in, const std::string& name);
// A recording file (read_file, at most kMaxRecordingBytes); throws std::runtime_error naming
// the file when it cannot be read or is not a recording.
Recording load_recording(const std::filesystem::path& file);

// The shortest text that reads back to the same bits.
std::string exact_text(float value);

}  // namespace kb
