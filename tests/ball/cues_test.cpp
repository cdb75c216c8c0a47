/*
 * Covers the cues shown near the ball: a press shows one and schedules its hide, and follower
 * scripts move them with the ball. Presses go through the script registry by method name, and time
 * advances by running frames. The scheduler's pending count shows which hides are still to come.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/headless/session.hpp"
#include "platform/script/script.hpp"

namespace kb {
namespace {

// Frames of 0.04 s keep the 0.3 s hide well clear of a frame boundary.
constexpr float kFrame = 0.04f;

// The followers are given a cue but no ball reference; the ball carries the tag "Ball", which is
// what they find it by.
const char* kCueScene = R"({"objects":[
  {"id":"ball","name":"Ball","tag":"Ball","position":[3,4,5]},
  {"id":"jump","name":"JumpCue","active":false},
  {"id":"down","name":"DownCue","active":false},
  {"id":"buttons","name":"Buttons","components":[
    {"class":"JumpAnimActive","anim":"jump"},
    {"class":"JumpFollow","jumpanimm":"jump"},
    {"class":"DownFollow","downanim":"down"}]}]})";

// Calls a script method by name, the way a button does.
void press(Session& s, const std::string& object, const std::string& method) {
  // The first component that has the method gets the call, so component order decides if two share
  // a name.
  for (const auto& c : s.object(object)->components())
    if (auto it = registry_of(s.scene()).of(*c).methods.find(method);
        it != registry_of(s.scene()).of(*c).methods.end())
      return it->second(*c);
  FAIL() << object << " has no method " << method;
}

void expect_at(Session& s, const std::string& name, Vec3 expected) {
  const Vec3 p = s.object(name)->transform().position();
  EXPECT_NEAR(p.x, expected.x, 1e-5) << name;
  EXPECT_NEAR(p.y, expected.y, 1e-5) << name;
  EXPECT_NEAR(p.z, expected.z, 1e-5) << name;
}

bool shown(Session& s, const std::string& name) {
  return s.object(name)->active_self();
}

// The presses at 0 and 0.2 s schedule hides for 0.3 and 0.5 s. The frames checked end at 0.28,
// 0.32 and 0.52 s, on either side of those times.
TEST(JumpCue, SecondPressDoesNotPostponeTheFirstHide) {
  Session s;
  s.load_json(kCueScene);
  s.run(1, kFrame);
  press(s, "Buttons", "activejump");
  EXPECT_TRUE(shown(s, "JumpCue"));
  s.run(5, kFrame);  // 0.2 s
  press(s, "Buttons", "activejump");
  s.run(2, kFrame);  // 0.28 s after the first press
  EXPECT_TRUE(shown(s, "JumpCue"));
  s.run(1, kFrame);  // 0.32 s: the first hide came due
  EXPECT_FALSE(shown(s, "JumpCue"));
  // The hide from the second press is still queued, because the first one did not cancel it.
  EXPECT_EQ(s.scene().scheduler().pending(), 1u);
  s.run(5, kFrame);  // 0.52 s: the second hide finds the cue hidden
  EXPECT_FALSE(shown(s, "JumpCue"));
  EXPECT_EQ(s.scene().scheduler().pending(), 0u);
}

TEST(CueFollow, CuesStayUnderTheMovingBallShownOrNot) {
  Session s;
  s.load_json(kCueScene);
  s.run(1);
  // The jump cue sits at (-0.05, -0.45) from the ball and the down cue at (0, -0.28), so a ball at
  // (3, 4) gives 2.95, 3.55 and 3, 3.72. Z is the ball's own.
  expect_at(s, "JumpCue", {2.95f, 3.55f, 5});
  expect_at(s, "DownCue", {3, 3.72f, 5});
  press(s, "Buttons", "activejump");
  s.object("Ball")->transform().set_position({10, 0, -1});
  s.run(1);
  expect_at(s, "JumpCue", {9.95f, -0.45f, -1});
  expect_at(s, "DownCue", {10, -0.28f, -1});
}

TEST(CueFollow, WithoutABallTheCueStaysWhereItIs) {
  Session s;
  // This ball has no tag. The follower's "ball" field does point at it, yet the cue stays at (1,
  // 1, 1), so the field alone does not make it follow.
  s.load_json(R"({"objects":[
    {"id":"ball","name":"Ball","position":[3,4,5]},
    {"id":"jump","name":"JumpCue","position":[1,1,1]},
    {"name":"Follower","components":[
      {"class":"JumpFollow","ball":"ball","jumpanimm":"jump"},
      {"class":"DownAnimActive"}]}]})");
  s.run(1);
  press(s, "Follower", "activejump");
  s.run(30);
  expect_at(s, "JumpCue", {1, 1, 1});
}

}  // namespace
}  // namespace kb
