#include <gtest/gtest.h>

#include <string>

#include "app/headless/session.hpp"
#include "platform/physics/physics.hpp"

namespace kb {
namespace {

// Frames of 1/16 s are exact in binary, so delayed calls come due in a known frame.
constexpr float kFrame = 0.0625f;

// A rocket group: the rocket itself and its explosion, both destroyed with the group.
std::string rocket_group(const std::string& rocket_fields = "") {
  return R"({"id":"group","name":"RocketGroup","children":[
    {"name":"Rocket","components":[
      {"class":"Body2D","gravity_scale":0},
      {"class":"Collider","shape":"circle","radius":0.2},
      {"class":"ShootingScript3","anim":"group/Explosion","rocket":"group")" +
         rocket_fields + R"(}]},
    {"name":"Explosion","active":false}]})";
}

std::string ball_at(float x, float y, const std::string& extra = "") {
  return R"({"name":"Ball","tag":"Ball","position":[)" + std::to_string(x) + "," +
         std::to_string(y) + "]" + extra + "}";
}

Body2D& rocket_body(Session& s) {
  return *s.object("Rocket")->get<Body2D>();
}

struct TurnCase {
  const char* name;
  std::string ball;  // empty: no ball in the scene
  float angular_velocity;
};

class RocketSteering : public ::testing::TestWithParam<TurnCase> {};

TEST_P(RocketSteering, TurnsTowardTheBallAndFliesAtItsSpeed) {
  Session s;
  s.load_json("{\"objects\":[" + rocket_group() +
              (GetParam().ball.empty() ? "" : "," + GetParam().ball) + "]}");
  s.run(1);
  EXPECT_NEAR(rocket_body(s).angular_velocity(), GetParam().angular_velocity, 1e-3);
  EXPECT_FLOAT_EQ(rocket_body(s).velocity().x, 4);
  EXPECT_NEAR(rocket_body(s).velocity().y, 0, 1e-5);
}

// The rocket faces +x. Counter-clockwise is positive.
INSTANTIATE_TEST_SUITE_P(Cases, RocketSteering,
                         ::testing::Values(TurnCase{"BallAbove", ball_at(0, 5), 200},
                                           TurnCase{"BallBelow", ball_at(0, -5), -200},
                                           TurnCase{"BallAhead", ball_at(5, 0), 0},
                                           TurnCase{"BallBehind", ball_at(-5, 0), 0},
                                           TurnCase{"BallAheadAndAbove", ball_at(5, 5),
                                                    200 * 0.70710678f},
                                           TurnCase{"NoBall", "", 0}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(HomingRocket, KeepsItsSpeedAfterBouncingOffAWall) {
  // The ball high above and left of a smooth wall just ahead: the rocket hits the wall as it
  // turns, slides up it, and leaves it toward the ball.
  Session s;
  s.load_json("{\"objects\":[" + rocket_group() + "," + ball_at(0, 20) + R"(,
    {"name":"Wall","position":[0.8,0],"components":[{"class":"Collider","size":[0.2,40],"friction":0}]}]})");
  s.run(8, kFrame);
  // The wall stopped it short and turned it: it now slides up the wall.
  ASSERT_LT(rocket_body(s).velocity().length(), 3.9f);
  s.run(24, kFrame);
  ASSERT_TRUE(s.object("Rocket")->active_self());
  ASSERT_LT(s.object("Rocket")->transform().position().x, 0.49f);  // away from the wall
  EXPECT_NEAR(rocket_body(s).velocity().length(), 4, 1e-3);
}

struct ContactCase {
  const char* tag;
  bool explodes;
  bool knocks_the_ball_out;
};

class RocketContact : public ::testing::TestWithParam<ContactCase> {};

TEST_P(RocketContact, ExplodesOnGroundBallAndBullets) {
  Session s;
  s.load_json("{\"objects\":[" + rocket_group() + R"(,{"name":"Target","tag":")" + GetParam().tag +
              R"(","position":[1,0],"components":[
      {"class":"Collider","size":[0.4,4]}]}]})");
  s.run(8, kFrame);
  EXPECT_EQ(!s.object("Rocket")->active_self(), GetParam().explodes);
  EXPECT_EQ(s.object("Explosion")->active_self(), GetParam().explodes);
  EXPECT_EQ(!s.object("Target")->active_self(), GetParam().knocks_the_ball_out);
}

INSTANTIATE_TEST_SUITE_P(Tags, RocketContact,
                         ::testing::Values(ContactCase{"Yer", true, false},
                                           ContactCase{"Ball", true, true},
                                           ContactCase{"Bullet", true, false},
                                           ContactCase{"Wall", false, false}),
                         [](const auto& c) { return std::string(c.param.tag); });

TEST(HomingRocket, ExplosionRemovesEverythingOneSecondLaterWhileInactive) {
  Session s;
  s.load_json("{\"objects\":[" + rocket_group() + "," +
              ball_at(1, 0, R"(,"components":[{"class":"Collider","shape":"circle"}])") + "]}");
  int frame = 0;
  while (s.object("Ball")->active_self() && frame < 32) {
    s.run(1, kFrame);
    ++frame;
  }
  ASSERT_FALSE(s.object("Ball")->active_self());
  EXPECT_FALSE(s.object("Rocket")->active_self());
  EXPECT_TRUE(s.object("Explosion")->active_in_scene());
  s.run(15, kFrame);
  EXPECT_NE(s.object("RocketGroup"), nullptr);
  s.run(1, kFrame);
  EXPECT_EQ(s.object("Explosion"), nullptr);
  EXPECT_EQ(s.object("Rocket"), nullptr);
  EXPECT_EQ(s.object("RocketGroup"), nullptr);
}

}  // namespace
}  // namespace kb
