#include <gtest/gtest.h>

#include "app/headless/session.hpp"
#include "game/ball/ball_motion.hpp"

namespace kb {
namespace {

// Frames of 1/16 s are exact in binary, so delayed calls come due in a known frame.
constexpr float kFrame = 0.0625f;
constexpr int kPerSecond = 16;

// A ball that the scene caps at 3, and a freeze shot template that, placed where the test
// puts it, already touches the ball.
const char* kFreezeScene = R"({
  "prefabs":{"Freeze":{"name":"Freeze","components":[
    {"class":"Body2D","gravity_scale":0,"allow_sleep":false},
    {"class":"Collider","size":[0.3,0.1]},
    {"class":"ElectricGun"}]}},
  "objects":[{"name":"Ball","tag":"Ball","components":[
    {"class":"Body2D","type":"static"},{"class":"Collider","shape":"circle"},
    {"class":"BallMv2D","maxVelocity":3}]}]})";

struct FreezeFixture : ::testing::Test {
  void SetUp() override {
    s.load_json(kFreezeScene);
    s.run(1, kFrame);
  }
  // A shot touching the ball; it hits in the next frame.
  void fire() { s.scene().instantiate(*s.scene().find_template("Freeze"), {-0.6f, 0, 0}, 0); }
  float cap() { return s.object("Ball")->get<BallMotion>()->max_speed; }

  Session s;
};

TEST_F(FreezeFixture, TwoHitsOneSecondApartThawAtTheFirstHitsTime) {
  fire();
  s.run(1, kFrame);
  EXPECT_FLOAT_EQ(cap(), 1.5f);
  EXPECT_TRUE(s.object("Ball")->active_self());
  EXPECT_FALSE(s.object("Freeze")->active_self());  // spent, waiting for its thaw
  s.run(kPerSecond - 1, kFrame);
  fire();
  s.run(1, kFrame);  // the second hit, 1 s after the first
  EXPECT_FLOAT_EQ(cap(), 1.5f);
  s.run(kPerSecond - 1, kFrame);
  EXPECT_FLOAT_EQ(cap(), 1.5f);
  s.run(1, kFrame);  // 2 s after the first hit
  EXPECT_FLOAT_EQ(cap(), 6);
  s.object("Ball")->get<BallMotion>()->max_speed = 2;
  s.run(kPerSecond - 1, kFrame);
  EXPECT_FLOAT_EQ(cap(), 2);
  s.run(1, kFrame);  // 2 s after the second hit
  EXPECT_FLOAT_EQ(cap(), 6);
  EXPECT_EQ(s.object("Freeze"), nullptr);
}

TEST_F(FreezeFixture, ShotFiredWhileTheBallIsOutSlowsNothing) {
  s.object("Ball")->set_active(false);
  fire();
  s.run(1, kFrame);
  s.object("Ball")->set_active(true);
  s.run(3 * kPerSecond, kFrame);
  EXPECT_FLOAT_EQ(cap(), 3);
}

}  // namespace
}  // namespace kb
