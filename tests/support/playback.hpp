#pragma once

#include <sstream>
#include <string>

#include "app/headless/session.hpp"
#include "platform/replay/session_recorder.hpp"

namespace kb::test {

// Plays a session recording back on a fresh game of the content's scene, from its start values.
inline Playback play_back(const std::string& text) {
  std::istringstream in(text);
  const Recording recording = read_recording(in, "session");
  SessionOptions options;
  options.start_values = recording.start_values;
  Session session(options);
  session.load(KB_SOURCE_DIR "/content/scene.json");
  return play_recording(session.scene(), session.loop(), session.player_input(), recording);
}

}  // namespace kb::test
