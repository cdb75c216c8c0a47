#include <gtest/gtest.h>

#include <string>

#include "app/headless/session.hpp"
#include "game/ball/ball_motion.hpp"
#include "platform/physics/physics.hpp"

namespace kb {
namespace {

// Frames of 1/16 s are exact in binary, so delayed calls come due in a known frame.
constexpr float kFrame = 0.0625f;

// A shot at the origin flying along +x, as the scene's projectiles are built: a dynamic body
// without gravity that never sleeps, moved by setting its position.
std::string shot(const std::string& script) {
  return R"({"name":"Shot","components":[
    {"class":"Body2D","gravity_scale":0,"allow_sleep":false},
    {"class":"Collider","size":[0.3,0.1]},)" +
         script + "]}";
}

// Something 1.5 units ahead of the shot: solid, or a trigger volume.
std::string obstacle(const std::string& tag, bool sensor) {
  const bool ball = tag == "Ball";
  return R"({"name":"Obstacle","tag":")" + tag + R"(","position":[1.5,0],"components":[)" +
         (ball ? R"({"class":"Body2D","type":"static"},{"class":"BallMv2D","maxVelocity":3},)"
               : "") +
         R"({"class":"Collider","size":[0.5,2],"sensor":)" + (sensor ? "true" : "false") + "}]}";
}

struct HitCase {
  const char* name;
  std::string script;
  std::string tag;
  bool sensor;
  bool shot_removed;
  bool obstacle_active;
};

class StraightShotHits : public ::testing::TestWithParam<HitCase> {};

TEST_P(StraightShotHits, ReactsToWhatItMeets) {
  const HitCase& c = GetParam();
  Session s;
  s.load_json("{\"objects\":[" + shot(c.script) + "," + obstacle(c.tag, c.sensor) + "]}");
  s.run(16, kFrame);  // 1 s at 3 units a second: well into the obstacle
  EXPECT_EQ(s.object("Shot") == nullptr, c.shot_removed);
  EXPECT_EQ(s.object("Obstacle")->active_self(), c.obstacle_active);
}

const std::string kBullet = R"({"class":"ShootingScript2","speed":3})";
const std::string kFinaleBullet = R"({"class":"Level20Shooting","speed":3})";

INSTANTIATE_TEST_SUITE_P(
    Cases, StraightShotHits,
    ::testing::Values(
        HitCase{"BulletOnGround", kBullet, "Yer", false, true, true},
        HitCase{"BulletOnBall", kBullet, "Ball", false, false, false},
        HitCase{"BulletOnUntagged", kBullet, "Wall", false, false, true},
        HitCase{"BulletThroughPowerWave", kBullet, "GüçDalgası", true, false, true},
        HitCase{"FinaleBulletOnGround", kFinaleBullet, "Yer", false, true, true},
        HitCase{"FinaleBulletOnBall", kFinaleBullet, "Ball", false, false, true},
        HitCase{"FinaleBulletInPowerWave", kFinaleBullet, "GüçDalgası", true, true, true},
        HitCase{"FinaleBulletOnSolidPowerWave", kFinaleBullet, "GüçDalgası", false, false, true}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(Bullet, BulletThatKnocksTheBallOutFliesOnToTheGround) {
  Session s;
  s.load_json("{\"objects\":[" + shot(kBullet) + "," + obstacle("Ball", false) + R"(,
    {"name":"Ground","tag":"Yer","position":[5,0],"components":[
      {"class":"Collider","size":[0.5,2]}]}]})");
  s.run(12, kFrame);
  ASSERT_FALSE(s.object("Obstacle")->active_self());
  ASSERT_NE(s.object("Shot"), nullptr);
  const float x = s.object("Shot")->transform().position().x;
  EXPECT_GT(x, 1.5f);
  s.run(4, kFrame);
  EXPECT_NEAR(s.object("Shot")->transform().position().x, x + 0.75f, 1e-4);
  s.run(24, kFrame);
  EXPECT_EQ(s.object("Shot"), nullptr);
}

TEST(StraightShot, FliesAlongItsFacingWhateverItsScale) {
  Session s;
  s.load_json(R"({"objects":[{"name":"Shot","rotation":90,"scale":[3,3,1],
    "components":[{"class":"ShootingScript2","speed":2}]}]})");
  s.run(8, kFrame);
  const Vec3 p = s.object("Shot")->transform().position();
  EXPECT_NEAR(p.x, 0, 1e-5);
  EXPECT_NEAR(p.y, 1, 1e-5);
}

}  // namespace
}  // namespace kb
