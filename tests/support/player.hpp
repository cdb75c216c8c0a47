#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "app/headless/level_run.hpp"
#include "app/headless/session.hpp"
#include "platform/replay/level_replay.hpp"
#include "platform/ui/ui.hpp"

namespace kb::test {

// Frame lengths as a real device gives them: 30, 60 and 144 Hz mixed, and now and then a
// hitch of a quarter second.
inline float uneven_frame(std::size_t n) {
  if (n % 997 == 500) return 0.25f;
  constexpr float kLengths[] = {1 / 30.0f, 1 / 60.0f, 1 / 144.0f, 1 / 60.0f, 1 / 144.0f};
  return kLengths[n % std::size(kLengths)];
}

// A player's session from launch, all of it through the player's input, recorded.
class Player {
 public:
  explicit Player(const std::function<void(Session&)>& before_recording = {}) {
    session.load(std::filesystem::path(KB_SOURCE_DIR) / "content/scene.json");
    if (before_recording) before_recording(session);
    session.record(std::make_unique<std::ostringstream>());
  }

  void seconds(float s) {
    float t = 0;
    while (t < s) {
      session.frame(uneven_frame(frames++));
      t += uneven_frame(frames);
    }
  }
  void press(const std::string& name) {
    GameObject* o = session.scene().find_with_name(name);
    ASSERT_NE(o, nullptr) << name;
    ASSERT_TRUE(session.player_input().fire(*o->get<Button>())) << name;
  }
  // A jump held for a while, as a finger on the button does.
  void jump(float held) {
    Button& b = *session.scene().find_with_name("Jump")->get<Button>();
    session.player_input().hold(b);
    session.player_input().fire(b);
    seconds(held);
    session.player_input().release(b);
  }
  // A level's replay played at its own fixed steps, as it was recorded.
  void play_replay(const std::string& file) {
    const Replay replay =
        Replay::load(std::filesystem::path(KB_SOURCE_DIR) / "content/replays" / file);
    for (int step = 0; step < replay.length(); ++step, ++frames)
      play_step(session, replay.at(step));
    session.player_input().set_axes(0, 0);
  }
  std::string finish() {
    session.end_recording();
    return static_cast<std::ostringstream*>(session.recording())->str();
  }
  GameObject& ball() { return *session.object("Ball"); }

  Session session;
  std::size_t frames = 0;
};

}  // namespace kb::test
