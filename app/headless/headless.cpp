/*
 * Runs a loaded game without a window, either for a set number of equal frames or from a recorded
 * session, and can also write a scene out in compact form. Each command builds its own Session and
 * turns a scene that does not load into exit code 2. A RunRecording brackets the frames: begin
 * comes after the load and before the first frame, end after the last one, because end closes the
 * file that begin gave to the session.
 */
#include "app/headless/headless.hpp"

#include <ostream>
#include <utility>

#include "app/headless/message.hpp"
#include "app/headless/session.hpp"
#include "platform/ads/ads.hpp"
#include "platform/assets/compact.hpp"
#include "platform/files/files.hpp"
#include "platform/replay/session_recorder.hpp"

namespace kb {

bool RunRecording::begin(Session& session, std::ostream& err) const {
  if (session_file.empty()) return true;
  auto file = std::make_unique<OutputFile>(session_file);
  if (!*file) {
    // The close gives the reason the file could not be opened; the path stands in when it gives
    // none.
    message(err) << file->close().value_or(session_file.string()) << "\n";
    return false;
  }
  session.record(std::move(file));
  return true;
}

bool RunRecording::end(Session& session, std::ostream& out, std::ostream& err) const {
  // The hash does not depend on a session file, and it is printed before the close, so a failed
  // write does not lose it.
  if (state_hash) out << "state hash " << to_hex(hash_state(session.scene()).total) << "\n";
  if (session_file.empty()) return true;
  session.end_recording();
  // The cast relies on begin having given this same session its OutputFile; a stream of another
  // type would throw std::bad_cast. The recording is ended first, while the file is still open.
  const auto error = dynamic_cast<OutputFile&>(*session.recording()).close();
  if (!error) return true;
  message(err) << *error << "\n";
  return false;
}

int run_headless(const HeadlessOptions& options, std::ostream& out, std::ostream& err) {
  SessionOptions session_options;
  session_options.save_dir = options.save_dir;
  Session session(session_options);
  try {
    session.load(options.scene);
  } catch (const LoadError& e) {
    message(err) << e.what() << "\n";
    return 2;
  }
  if (!options.recording.begin(session, err)) return 1;
  session.run(options.frames, options.frame_time);
  std::size_t active = 0;
  for (const auto& o : session.scene().objects())
    if (o->active_in_scene()) ++active;
  out << "frames " << options.frames << ", game time " << session.scene().time().game
      << " s, objects " << session.scene().objects().size() << " (" << active << " active)\n";
  // A recording that fails to close returns here, so `finish` does not run.
  if (!options.recording.end(session, out, err)) return 1;
  return options.finish ? options.finish(session) : 0;
}

int write_compact_command(const std::filesystem::path& scene, const std::filesystem::path& file,
                          std::ostream& err) {
  Session session;
  try {
    session.load(scene);
  } catch (const LoadError& e) {
    message(err) << e.what() << "\n";
    return 2;
  }
  // The advert settings the scene found go beside it, where a compact form's are read.
  const std::pair<std::filesystem::path, std::string> forms[] = {
      {file, write_compact_scene(session.scene(), session.levels())},
      {file.parent_path() / "ads.compact",
       write_compact_ad_settings(session.scene().service<Adverts>().settings())}};
  // Both forms are already built in memory before the first file is opened. For out/scene.compact
  // the second path is out/ads.compact. A failure on the second file leaves the first one written.
  for (const auto& [path, bytes] : forms) {
    OutputFile out(path);
    out << bytes;
    if (const auto error = out.close()) {
      message(err) << *error << "\n";
      return 1;
    }
  }
  return 0;
}

namespace {

// A set diverged_at has two meanings: with an error text the input could not be applied at that
// frame, without one the hashes differ. For example, "frame 120: state hash differs (equal at
// frame 100), in a, b".
void print_playback(const Playback& p, std::ostream& out) {
  out << "session: ";
  if (!p.diverged_at) {
    out << p.frames << " frames, " << p.checks << " checks, all equal\n";
    return;
  }
  out << "frame " << *p.diverged_at;
  if (!p.error.empty()) {
    out << ": the recorded input does not fit: " << p.error << "\n";
    return;
  }
  out << ": state hash differs (equal at frame " << p.equal_at << "), in";
  const char* separator = " ";
  for (const std::string& part : p.differing) {
    out << separator << part;
    separator = ", ";
  }
  out << "\n";
}

}  // namespace

namespace {

// Plays the recorded input and frame lengths again, unchecked, while this build records them
// with its own state hashes.
void record_again(Session& session, const Recording& recording) {
  for (const RecordedFrame& frame : recording.frames) {
    // A frame's input goes in before the frame runs, and the frame keeps its recorded length.
    for (const InputAction& action : frame.input) session.player_input().apply(action);
    session.frame(frame.seconds);
  }
}

}  // namespace

int play_session_command(const std::filesystem::path& scene, const std::filesystem::path& file,
                         const RunRecording& again, const std::function<int(Session&)>& finish,
                         std::ostream& out, std::ostream& err) {
  Recording recording;
  try {
    recording = load_recording(file);
  } catch (const std::runtime_error& e) {
    message(err) << e.what() << "\n";
    return 2;
  }
  // Neither note stops the playback, and only the first that applies is printed.
  if (recording.cut_line)
    message(err) << file.string() << ": line " << recording.cut_line
                 << " is cut short (the game stopped while writing it); playing up to the line "
                    "before\n";
  else if (!recording.ended)
    message(err)
        << file.string()
        << ": the recording has no end line (the game stopped before it); playing what it has\n";
  SessionOptions options;
  // The stored values the recording began with are set before the session is built, and no save
  // folder is passed, since playback has to start from the same state.
  options.start_values = recording.start_values;
  Session session(options);
  try {
    session.load(scene);
  } catch (const LoadError& e) {
    message(err) << e.what() << "\n";
    return 2;
  }
  if (!again.session_file.empty()) {
    if (!again.begin(session, err)) return 2;
    try {
      record_again(session, recording);
    } catch (const std::runtime_error& e) {
      message(err) << file.string() << ": the recorded input does not fit: " << e.what() << "\n";
      return 1;
    }
    out << "session: " << recording.frames.size() << " frames recorded again into "
        << again.session_file.string() << "\n";
    if (!again.end(session, out, err)) return 2;
    return finish ? finish(session) : 0;
  }
  const Playback p =
      play_recording(session.scene(), session.loop(), session.player_input(), recording);
  print_playback(p, out);
  // The session file is empty on this path, so this call can only print the hash and its result is
  // always true.
  again.end(session, out, err);
  // `finish` runs even after a divergence, and its non-zero code takes the place of the 1 that a
  // divergence gives.
  if (finish)
    if (const int code = finish(session)) return code;
  return p.diverged_at ? 1 : 0;
}

}  // namespace kb
