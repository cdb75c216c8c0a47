/*
 * Checks when turrets fire and where their shots start. Each scene holds one turret and a Shot
 * template; the tests run it in fixed frames and recognise a shot by its object name. The
 * immediate turret fires as its countdown runs out, while the staggered one waits a further delay
 * and uses the position and rotation the turret has at the end of that wait.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/headless/session.hpp"

namespace kb {
namespace {

// Frames of 1/16 s are exact in binary, so the countdown has no rounding at the boundary.
constexpr float kFrame = 0.0625f;
// 44 frames are 2.75 s. The slowest case needs them: its 2 s delay adds 32 frames to the first
// countdown's 4, so it fires in frames 36, 40 and 44.
constexpr int kFrames = 44;

std::string turret_scene(const std::string& turret) {
  return R"({"prefabs":{"Shot":{"name":"Shot"}},
    "objects":[{"id":"turret","name":"Turret","position":[1,2,0],"rotation":30,
                "components":[)" +
         turret + "]}]}";
}

int shots(Session& s) {
  int n = 0;
  for (const auto& o : s.scene().objects()) n += o->name() == "Shot";
  return n;
}

// The frames (1-based) in which a shot appeared.
std::vector<int> shot_frames(Session& s, int frames) {
  // A frame is noted once however many shots it brings. Comparing counts works because nothing in
  // these scenes removes a shot.
  std::vector<int> found;
  for (int f = 1; f <= frames; ++f) {
    const int before = shots(s);
    s.run(1, kFrame);
    if (shots(s) > before) found.push_back(f);
  }
  return found;
}

// The last frame is included: every(4, 20) gives 20, 24 and so on up to 44.
std::vector<int> every(int step, int first) {
  std::vector<int> frames;
  for (int f = first; f <= kFrames; f += step) frames.push_back(f);
  return frames;
}

struct TimerCase {
  const char* name;
  std::string turret;
  std::vector<int> frames;
};

class TurretTiming : public ::testing::TestWithParam<TimerCase> {};

TEST_P(TurretTiming, FiresOnItsTimer) {
  Session s;
  s.load_json(turret_scene(GetParam().turret));
  EXPECT_EQ(shot_frames(s, kFrames), GetParam().frames);
}

// Ends with the component's closing brace, so the text before it must leave the object open.
const std::string kAmmo = R"(,"ammo":"prefab:Shot"})";

// An interval of 0.15 s runs out in the fourth frame (0.25 s): the countdown goes 0.15,
// 0.0875, 0.025, -0.0375, and the firing frame itself is not counted.
INSTANTIATE_TEST_SUITE_P(
    Cases, TurretTiming,
    ::testing::Values(
        TimerCase{"Straight", R"({"class":"ShootingScript","startTimeBtwShoots":0.15)" + kAmmo,
                  every(4, 4)},
        TimerCase{"ZeroIntervalEveryFrame",
                  R"({"class":"ShootingScript","startTimeBtwShoots":0)" + kAmmo, every(1, 1)},
        TimerCase{"NegativeIntervalEveryFrame",
                  R"({"class":"ShootingScript","startTimeBtwShoots":-1)" + kAmmo, every(1, 1)},
        TimerCase{"DelayedOneSecond",
                  R"({"class":"ShootingScript4","startTimeBtwShoots":0.15,"a":1)" + kAmmo,
                  every(4, 20)},
        TimerCase{"DelayLongerThanInterval",
                  R"({"class":"ShootingScript4","startTimeBtwShoots":0.15,"a":2)" + kAmmo,
                  every(4, 36)},
        TimerCase{"NoAmmoFiresNothing", R"({"class":"ShootingScript","startTimeBtwShoots":0})", {}},
        TimerCase{"DelayedNoAmmoFiresNothing",
                  R"({"class":"ShootingScript4","startTimeBtwShoots":0,"a":0})",
                  {}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(Turret, ShotLeavesFromTheTurretInItsFacing) {
  Session s;
  s.load_json(turret_scene(R"({"class":"ShootingScript","startTimeBtwShoots":0)" + kAmmo));
  s.run(1, kFrame);
  const GameObject* shot = s.object("Shot");
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->parent(), nullptr);
  EXPECT_EQ(shot->transform().position(), (Vec3{1, 2, 0}));
  EXPECT_FLOAT_EQ(shot->transform().rotation(), 30);
}

TEST(StaggeredTurret, PendingShotLeavesFromWhereTheTurretIsThen) {
  Session s;
  s.load_json(
      turret_scene(R"({"class":"ShootingScript4","startTimeBtwShoots":0.15,"a":1)" + kAmmo));
  // The countdown ends in frame 4 and the delay adds 16, so the shot is due in frame 20, the last
  // one run below.
  s.run(4, kFrame);  // the timer ran out at 0.25 s; the shot is due 1 s later
  Transform& turret = s.object("Turret")->transform();
  turret.set_position({-3, 5, 0});
  turret.set_rotation(180);
  s.object("Turret")->set_active(false);  // a pending shot still comes
  s.run(16, kFrame);
  ASSERT_EQ(shots(s), 1);
  EXPECT_EQ(s.object("Shot")->transform().position(), (Vec3{-3, 5, 0}));
  EXPECT_FLOAT_EQ(s.object("Shot")->transform().rotation(), 180);
}

TEST(Turret, InactiveTurretHoldsItsTimer) {
  Session s;
  s.load_json(turret_scene(R"({"class":"ShootingScript","startTimeBtwShoots":0.15)" + kAmmo));
  s.run(2, kFrame);
  s.object("Turret")->set_active(false);
  s.run(10, kFrame);
  s.object("Turret")->set_active(true);
  // Two frames took the countdown from 0.15 to 0.025 before the pause. On resuming, the first
  // frame brings it to -0.0375 and the second fires; a restarted timer would need four.
  EXPECT_EQ(shot_frames(s, 4), (std::vector<int>{2}));
}

}  // namespace
}  // namespace kb
