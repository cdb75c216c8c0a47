/*
 * Drives the ball's motion script through a headless session holding a single ball, and reads the
 * result from the body's velocity. The tests load a JSON scene, set a velocity or a stick axis,
 * then run frames or call the press methods directly. The script finds its body when it starts, so
 * a test that wants a press to count runs a frame first. Stick input read in one frame acts in the
 * next.
 */
#include "game/ball/ball_motion.hpp"

#include <gtest/gtest.h>

#include <string>

#include "app/headless/session.hpp"
#include "platform/physics/physics.hpp"

namespace kb {
namespace {

// A ball of radius 0.5 floating free (gravity scale 0 unless the fixture says otherwise).
std::string ball_scene(const std::string& motion, float gravity_scale = 0) {
  // The motion text is spliced in after the class name and a comma, so it must be one or more
  // "key":value pairs without braces; empty text would leave a trailing comma and break the JSON.
  return R"({"objects":[{"name":"Ball","tag":"Ball","components":[
    {"class":"Body2D","gravity_scale":)" +
         std::to_string(gravity_scale) + R"(},
    {"class":"Collider","shape":"circle","radius":0.5},
    {"class":"BallMv2D",)" +
         motion + "}]}]}";
}

// Dereferences without a check, so the scene must have an object named Ball with a Body2D.
Body2D& body(Session& s) {
  return *s.object("Ball")->get<Body2D>();
}

struct CapCase {
  float max_velocity;
  float vx;
  float capped;
};

class SpeedCap : public ::testing::TestWithParam<CapCase> {};

// The vertical speed of 7 is above the caps used here and must come through unchanged, which shows
// that the cap looks at x alone.
TEST_P(SpeedCap, HoldsOnlyTheHorizontalSpeedWithoutInput) {
  Session s;
  s.load_json(ball_scene(R"("speed":10,"maxVelocity":)" + std::to_string(GetParam().max_velocity)));
  body(s).set_velocity({GetParam().vx, 7});
  s.run(1);
  EXPECT_FLOAT_EQ(body(s).velocity().x, GetParam().capped);
  EXPECT_FLOAT_EQ(body(s).velocity().y, 7);
}

// Both directions are tried above, at and below the cap: 8 becomes 6, -8 becomes -6, and 3 stays
// 3.
INSTANTIATE_TEST_SUITE_P(Speeds, SpeedCap,
                         ::testing::Values(CapCase{6, 8, 6}, CapCase{6, -8, -6}, CapCase{6, 6, 6},
                                           CapCase{6, -6, -6}, CapCase{6, 3, 3},
                                           CapCase{1.5f, 6, 1.5f}));

TEST(BallMotion, ForceComesBeforeTheCapSoAStepMayEndAboveIt) {
  Session s;
  s.load_json(ball_scene(R"("speed":60,"maxVelocity":1)"));
  s.input().set_axis("Horizontal", 1);
  body(s).set_velocity({1, 0});
  s.run(1);  // the stick is sampled after this frame's steps
  EXPECT_FLOAT_EQ(body(s).velocity().x, 1);
  s.run(1);
  // One step of 1/60 s under a force of 60 adds 60 / mass / 60. The cap of 1 saw the speed before
  // that gain, so the frame ends above it.
  EXPECT_NEAR(body(s).velocity().x, 1 + 60 / body(s).mass() / 60, 1e-4);
  EXPECT_FLOAT_EQ(s.object("Ball")->get<BallMotion>()->stick.x, 1);
}

TEST(BallMotion, FullStickUpLiftsTheBallAgainstGravity) {
  Session s;
  s.load_json(ball_scene(R"("speed":20,"maxVelocity":6)", 1));
  // The lift must exceed the ball's weight, or the climb expected below could not happen.
  ASSERT_GT(20, body(s).mass() * 9.81f);
  s.input().set_axis("Vertical", 1);
  s.run(30);
  EXPECT_GT(body(s).velocity().y, 0);
  EXPECT_GT(s.object("Ball")->transform().position().y, 0);
}

// A null in presses stands for no press, so one table covers single and double presses.
struct ButtonCase {
  const char* name;
  const char* presses[2];
  float vy_before;
  float vy_after;
};

class JumpAndDown : public ::testing::TestWithParam<ButtonCase> {};

// The velocity is set after the first frame and checked with no frame in between, so what is read
// is the work of the presses alone.
TEST_P(JumpAndDown, SetTheVerticalSpeedOutright) {
  Session s;
  s.load_json(ball_scene(R"("maxVelocity":6)"));
  s.run(1);
  BallMotion& ball = *s.object("Ball")->get<BallMotion>();
  body(s).set_velocity({3, GetParam().vy_before});
  for (const char* press : GetParam().presses)
    if (press) registry_of(s.scene()).of(ball).methods.at(press)(ball);
  EXPECT_FLOAT_EQ(body(s).velocity().x, 3);
  EXPECT_FLOAT_EQ(body(s).velocity().y, GetParam().vy_after);
}

// JumpTwice expects 5 and not 10 because a press replaces the vertical speed; for the same reason
// a fall at -20 turns into 5 at once.
INSTANTIATE_TEST_SUITE_P(
    Presses, JumpAndDown,
    ::testing::Values(ButtonCase{"JumpWhileFalling", {"jump", nullptr}, -20, 5},
                      ButtonCase{"JumpTwice", {"jump", "jump"}, -20, 5},
                      ButtonCase{"DownWhileRising", {"down", nullptr}, 12, -5},
                      ButtonCase{"JumpThenDown", {"jump", "down"}, 0, -5}),
    [](const auto& c) { return std::string(c.param.name); });

// Before its start the script has not yet found its body, and an object may have none: a press
// then changes nothing (and must not fail, which the sanitizer build checks).
TEST(BallMotion, ButtonsBeforeStartOrWithoutABodyDoNothing) {
  Session s;
  s.load_json(ball_scene(R"("maxVelocity":6)"));
  BallMotion& ball = *s.object("Ball")->get<BallMotion>();
  body(s).set_velocity({1, -2});
  ball.jump();
  ball.down();
  EXPECT_EQ(body(s).velocity(), (Vec2{1, -2}));

  Session bare;
  bare.load_json(R"({"objects":[{"name":"Ball","components":[{"class":"BallMv2D"}]}]})");
  // Two frames take this script past its start with no body to find, so the presses below meet the
  // missing body itself and not a script that has yet to start.
  BallMotion& unbodied = *bare.object("Ball")->get<BallMotion>();
  bare.run(2);
  unbodied.jump();
  unbodied.down();
  bare.run(1);
}

}  // namespace
}  // namespace kb
