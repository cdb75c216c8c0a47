// app/headless: the game without a window: sessions, runs, the command line, checks. No SDL.
// Headless runs: frames at a fixed frame time, or a recorded session played and checked.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>

namespace kb {

class Session;

// What any headless run can add: a recording of the whole run from launch, and the state
// hash printed at its end ("state hash <16 hex digits>").
struct RunRecording {
  std::filesystem::path session_file;
  bool state_hash = false;

  // Starts the recording; false, with a message naming the file and why, when the file
  // cannot be made.
  bool begin(Session& session, std::ostream& err) const;
  // Ends the recording and prints the hash; false, with a message naming the file and why,
  // when writing failed (a full disk).
  bool end(Session& session, std::ostream& out, std::ostream& err) const;
};

struct HeadlessOptions {
  std::filesystem::path scene;
  int frames = 600;
  float frame_time = 1.0f / 60.0f;
  std::filesystem::path save_dir;
  RunRecording recording;
  // Runs after the last frame (the front end writes a screenshot there); a non-zero result
  // becomes the exit code.
  std::function<int(class Session&)> finish;
};

// Loads the scene, runs the frames and prints one summary line. Returns the exit code:
// 0, 2 when the scene does not load, 1 when the recording cannot be written, or what finish
// returned.
int run_headless(const HeadlessOptions& options, std::ostream& out, std::ostream& err);

// Plays a recorded session back with its frame lengths and input, checking every recorded
// state hash. Prints "session: N frames, M checks, all equal" (0), or the first frame whose
// hash differs and the parts of the state that differ (1); a recording or scene that does not
// load prints why (2). With a session file in `again`, it checks nothing: it plays the input
// and frames again, unchecked, and records them anew with this build's state hashes (how a
// session fixture follows a change that moves the state). `finish` runs after the last frame,
// as in the other runs.
int play_session_command(const std::filesystem::path& scene, const std::filesystem::path& file,
                         const RunRecording& again,
                         const std::function<int(class Session&)>& finish, std::ostream& out,
                         std::ostream& err);

// Loads the scene and writes its compact form into `file`, which the page loads in its place,
// and the advert settings it found into ads.compact beside that file.
// Returns 0, or 2 when the scene does not load or the file cannot be written.
int write_compact_command(const std::filesystem::path& scene, const std::filesystem::path& file,
                          std::ostream& err);

}  // namespace kb
