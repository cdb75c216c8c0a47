/*
 * Tests the replay of a level's input, both as a value that is written to text and read back, and
 * as the product of a recorder that watches a running session. A replay maps fixed steps to stick
 * axes and button presses: axes hold until the next change, presses count for one step, and the
 * length ends the input. The recorder must be called before and after every frame, and it turns
 * frames of uneven length into these steps.
 */
#include "platform/replay/level_replay.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <sstream>

#include "app/headless/session.hpp"
#include "platform/replay/level_recorder.hpp"
#include "tests/support/game_steps.hpp"

namespace kb {
namespace {

// Going through the text means that the tests using this check the written form as well as the
// lookup by step.
Replay read_text_of(const Replay& r) {
  std::stringstream text;
  r.write(text);
  return Replay::read(text, "mem");
}

TEST(Replay, KeepsAxesUntilTheyChangeAndPressesForOneStep) {
  Replay r;
  r.record(0, {1, 0, {}});
  r.record(1, {1, 0, {}});
  r.record(5, {1, 0, {"Jump"}});
  r.record(9, {-0.5f, 1, {}});
  r.set_length(20);
  // Step 12 has no entry of its own and takes its axes from step 9, while step 6 keeps the axes of
  // step 5 but not its Jump. A length of 20 makes 19 the last step with input.
  const Replay back = read_text_of(r);
  EXPECT_EQ(back.length(), 20);
  EXPECT_EQ(back.at(3).horizontal, 1);
  EXPECT_EQ(back.at(5).presses, std::vector<std::string>{"Jump"});
  EXPECT_TRUE(back.at(6).presses.empty());
  EXPECT_EQ(back.at(6).horizontal, 1);
  EXPECT_EQ(back.at(12).horizontal, -0.5f);
  EXPECT_EQ(back.at(12).vertical, 1);
  // The end ends the input: a stick held to the last step lets go there.
  EXPECT_EQ(back.at(19).vertical, 1);
  EXPECT_EQ(back.at(20).horizontal, 0);
  EXPECT_EQ(back.at(20).vertical, 0);
}

// Recorded step by step with no length set until the end (as a solver records): a return of
// the stick to rest is a change like any other and is kept.
TEST(Replay, KeepsAReturnToRestRecordedStepByStep) {
  Replay r;
  for (int step = 0; step < 30; ++step)
    r.record(step, {step < 10 || step >= 20 ? 1.0f : 0.0f, 0, {}});
  r.set_length(30);
  const Replay back = read_text_of(r);
  // The steps checked include both sides of each change, 9 and 10, then 19 and 20, so a change
  // kept one step early or late would show.
  for (int step : {0, 9, 20, 29}) EXPECT_EQ(back.at(step).horizontal, 1) << step;
  for (int step : {10, 15, 19}) EXPECT_EQ(back.at(step).horizontal, 0) << step;
}

Replay read_text(const std::string& text) {
  std::istringstream in(text);
  // The name given here is what error messages start with.
  return Replay::read(in, "r.replay");
}

std::string write_text(const Replay& r) {
  std::ostringstream out;
  r.write(out);
  return out.str();
}

TEST(Replay, WhatReadsWritesBackToTheSameReplayBitForBit) {
  Replay r;
  r.record(0, {0.1f, -1.0f / 3.0f, {}});
  // 1e-40 is subnormal and 0.99999994 is the float just below 1, two values that too few written
  // digits or a careless parser would change.
  r.record(3, {1e-40f, 0.99999994f, {"Jump", "Whatever"}});
  r.record(4, {-0.0f, 1, {}});
  r.set_length(10);
  const Replay back = read_text(write_text(r));
  EXPECT_EQ(back, r);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(back.at(0).vertical),
            std::bit_cast<std::uint32_t>(-1.0f / 3.0f));
  EXPECT_EQ(std::bit_cast<std::uint32_t>(back.at(3).horizontal),
            std::bit_cast<std::uint32_t>(1e-40f));
  // A button the game has no object for is kept as it stands.
  EXPECT_EQ(back.at(3).presses, (std::vector<std::string>{"Jump", "Whatever"}));
}

TEST(Replay, AMalformedFileNamesItsLine) {
  const std::string most = std::to_string(Replay::kMaxSteps);
  // The end is a count of steps, so it must be greater than the last step: after a step 5 the
  // smallest valid end is 6, and end 5 is refused.
  const std::string end = "the end lies after the last step and at most at " + most;
  const struct {
    const char* text;
    std::string message;
  } cases[] = {
      {"nonsense\n", "line 1: not a knockball replay"},
      {"knockball-replay 2\nend 0\n", "line 1: replay version 2 is not known"},
      {"knockball-replay 1\n0 1\nend 5\n", "line 2: expected: step horizontal vertical"},
      {"knockball-replay 1\n0 0 0\nx\nend 3\n", "line 3: expected: step horizontal vertical"},
      {"knockball-replay 1\n0 nan 0\nend 1\n", "line 2: expected: step horizontal vertical"},
      {"knockball-replay 1\n4 0 0\n2 0 0\nend 9\n", "line 3: steps must increase"},
      {"knockball-replay 1\n0 3 0\nend 2\n", "line 2: axes lie in -1..1"},
      {"knockball-replay 1\n# a note\n\n0 3 0\nend 2\n", "line 4: axes lie in -1..1"},
      {"knockball-replay 1\n0 0 0\n", "line 2: no end line"},
      // What would not read back as written, or would overflow a count of steps.
      {"knockball-replay 1\nend 3\n1 0 0\n", "line 3: nothing may follow the end line"},
      {"knockball-replay 1\nend 3\nend 4\n", "line 3: nothing may follow the end line"},
      {"knockball-replay 1\nend 2147483647\n", "line 2: " + end},
      {"knockball-replay 1\n5 0 0\nend 5\n", "line 3: " + end},
      {"knockball-replay 1\n2147483647 0 0\nend 0\n", "line 2: steps lie in 0.." + most},
      {"knockball-replay 1\n-1 0 0\nend 0\n", "line 2: steps lie in 0.." + most},
      {"knockball-replay 1\nend 3 4\n", "line 2: expected: end steps"},
      {"knockball-replay 1\nending 3\n", "line 2: expected: end steps"},
  };
  for (const auto& c : cases) {
    try {
      read_text(c.text);
      // Reaching this line means the text was accepted. The failure is added without stopping, so
      // the remaining cases still run.
      ADD_FAILURE() << "read: " << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), "r.replay: " + c.message);
    }
  }
}

}  // namespace
}  // namespace kb

namespace kb {
namespace {

TEST(ReplayRecorder, CountsFixedStepsFromTheOpeningOfALevel) {
  Session s{test::the_games_levels()};
  s.load_json(R"({"objects": [{"name": "level1", "active": false},
                              {"name": "level2", "active": false}]})");
  ReplayRecorder rec(s.level_objects(), s.loop());
  rec.before_frame(1, 0, {"Jump"});
  s.frame(1.0f / 60.0f);
  rec.after_frame();
  // Neither level is active yet, so the recorder reports level 0 for this frame.
  EXPECT_EQ(rec.level(), 0);
  s.object("level2")->set_active(true);
  for (int i = 0; i < 3; ++i) {
    // Three frames of two steps fill steps 0 to 5. The press in the middle frame belongs to its
    // first step, which is step 2.
    rec.before_frame(1, 0, i == 1 ? std::vector<std::string>{"Jump"} : std::vector<std::string>{});
    s.frame(1.0f / 30.0f);  // two fixed steps a frame
    rec.after_frame();
  }
  // A frame that runs no fixed step keeps its presses for the next one.
  rec.before_frame(0, 0, {"Down"});
  s.frame(0.001f);
  rec.after_frame();
  rec.before_frame(0, 0, {"Jump"});
  s.frame(1.0f / 60.0f);
  rec.after_frame();
  EXPECT_EQ(rec.level(), 2);
  const Replay& r = rec.replay();
  // Six steps from the long frames and one from the last frame make 7; the very short frame adds
  // none. Its Down joins the Jump of the next frame at step 6, in the order they were pressed.
  EXPECT_EQ(r.length(), 7);
  EXPECT_EQ(r.at(0).horizontal, 1);
  EXPECT_EQ(r.at(2).presses, std::vector<std::string>{"Jump"});
  EXPECT_EQ(r.at(6).horizontal, 0);
  const std::vector<std::string> both = {"Down", "Jump"};
  EXPECT_EQ(r.at(6).presses, both);
}

}  // namespace
}  // namespace kb
