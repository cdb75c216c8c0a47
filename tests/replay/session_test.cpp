#include "app/headless/session.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "app/headless/level_run.hpp"
#include "platform/replay/session_recorder.hpp"
#include "platform/ui/ui.hpp"
#include "tests/support/playback.hpp"
#include "tests/support/player.hpp"

namespace kb {
namespace {

const std::filesystem::path kScene = std::filesystem::path(KB_SOURCE_DIR) / "content/scene.json";

using test::play_back;
using test::Player;

// From a first run through the intro and the map, level 1 cleared, level 2 with an analog
// stick until the ball is knocked out, a retry, and back to the menu.
struct Recorded {
  std::string whole;
  std::string after_level1;  // taken while the session went on
};

Recorded record_a_session() {
  Player p;
  p.seconds(1);
  p.press("Play");
  p.seconds(25);
  p.press("Play");
  p.seconds(1);
  p.press("Level1Tile");
  p.seconds(4.5f);
  p.play_replay("level01.replay");
  Recorded out;
  out.after_level1 = p.session.recording_so_far();
  p.seconds(2);
  p.press("Next");
  p.seconds(4.5f);
  EXPECT_TRUE(p.session.object("level2")->active_self());
  bool knocked_out = false;
  for (int i = 0; i < 40 && !knocked_out; ++i) {
    p.session.player_input().set_axes(0.37f + 0.013f * static_cast<float>(i), -0.21f);
    p.seconds(0.5f);
    if (i % 3 == 0) p.jump(0.2f);
    knocked_out = !p.ball().active_self();
  }
  EXPECT_TRUE(knocked_out);
  p.session.player_input().set_axes(0, 0);
  p.seconds(1.5f);
  p.press("Retry");
  p.seconds(3);
  EXPECT_TRUE(p.ball().active_self());
  p.press("Menu");
  p.seconds(2.5f);
  EXPECT_TRUE(p.session.object("level0")->active_self());
  out.whole = p.finish();
  return out;
}

const Recorded& recorded() {
  static const Recorded r = record_a_session();
  return r;
}
const std::string& recorded_session() {
  return recorded().whole;
}

TEST(SessionRecording, AWholeSessionPlaysBackWithEveryHashEqual) {
  const std::string& text = recorded_session();
  std::istringstream in(text);
  const Recording r = read_recording(in, "session");
  EXPECT_TRUE(r.ended);
  EXPECT_GT(r.checks.size(), 60u);
  const Playback p = play_back(text);
  EXPECT_FALSE(p.diverged_at) << "frame " << *p.diverged_at << " " << p.error;
  EXPECT_EQ(p.frames, r.frames.size());
  EXPECT_EQ(p.checks, r.checks.size());
}

TEST(PlayerInput, EveryWatcherSeesEveryActionUntilItStops) {
  Session session;
  session.load(kScene);
  std::vector<std::string> first, second;
  const auto note = [](std::vector<std::string>& into) {
    return [&into](const InputAction& a) {
      into.push_back(a.kind == InputAction::Kind::Axes ? exact_text(a.horizontal) : a.target);
    };
  };
  const int one = session.player_input().watch(note(first));
  session.player_input().watch(note(second));
  session.player_input().set_axes(0.25f, 0);
  session.player_input().set_axes(0.25f, 0);  // unchanged: no action
  session.player_input().unwatch(one);
  session.player_input().call("Level1");
  EXPECT_EQ(first, std::vector<std::string>{"0.25"});
  EXPECT_EQ(second, (std::vector<std::string>{"0.25", "Level1"}));
}

TEST(SessionRecording, ACopyTakenWhileRecordingIsAWholeRecording) {
  std::istringstream in(recorded().after_level1);
  const Recording r = read_recording(in, "copy");
  EXPECT_TRUE(r.ended);
  const Playback p = play_back(recorded().after_level1);
  EXPECT_FALSE(p.diverged_at);
  EXPECT_EQ(p.frames, r.frames.size());
  EXPECT_EQ(p.checks, r.checks.size());
  // The recording went on after the copy, unchanged by it.
  EXPECT_FALSE(play_back(recorded().whole).diverged_at);
}

TEST(SessionRecording, OneChangedInputSampleIsFoundWhereItDiverges) {
  // The stick's sample of the tenth push in level 2, pushed the other way.
  std::istringstream in(recorded_session());
  std::string text, line;
  std::size_t frame = 0, pushes = 0;
  std::optional<std::size_t> changed;
  while (std::getline(in, line)) {
    if (line.rfind("frame ", 0) == 0) ++frame;
    if (line.rfind("axes 0.", 0) == 0 && line.find(" -0.21") != std::string::npos &&
        ++pushes == 10) {
      const float h = std::strtof(line.c_str() + 5, nullptr);
      line = "axes " + exact_text(-h) + " -0.21";
      changed = frame + 1;  // the frame run next takes it
    }
    text += line + "\n";
  }
  ASSERT_TRUE(changed);
  const Playback p = play_back(text);
  ASSERT_TRUE(p.diverged_at);
  EXPECT_TRUE(p.error.empty()) << p.error;
  // Found at the first check after the change, with the check before it still equal.
  EXPECT_LT(p.equal_at, *changed);
  EXPECT_GE(*p.diverged_at, *changed);
  EXPECT_NE(std::find(p.differing.begin(), p.differing.end(), "Ball"), p.differing.end());
}

}  // namespace
}  // namespace kb
