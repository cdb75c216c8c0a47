/*
 * Checks that touching a turret's hit box hides the gun, shows the explosion and plays its clip,
 * and that the explosion is hidden again two seconds later. The fixture moves the mover in and out
 * of the box, running one frame per move, so a fixture test must call load() before touch() or
 * leave(). Delays are counted in frames of 1/16 s.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/headless/session.hpp"
#include "platform/animation/animation.hpp"

namespace kb {
namespace {

// Frames of 1/16 s are exact in binary, so delayed calls come due in a known frame.
constexpr float kFrame = 0.0625f;
constexpr int kPerSecond = 16;

// A turret's hit box at the origin naming the turret, its explosion and its explosion clip,
// and a mover tagged `tag` far from it.
std::string knockout_scene(const std::string& tag, bool mover_is_trigger) {
  // The box names itself as anim because it carries the AnimationPlayer. The clip lasts 0.5 s, so
  // it has ended well before the explosion is hidden at 2 s.
  return R"({"objects":[
    {"id":"gun","name":"Gun"},
    {"id":"exp","name":"Explosion","active":false},
    {"id":"box","name":"HitBox","components":[
      {"class":"Collider","size":[1,1]},
      {"class":"AnimationPlayer","clips":[{"name":"Explosion","length":0.5}]},
      {"class":"Destroy","gun":"gun","anim":"box","exp":"exp"}]},
    {"name":"Mover","tag":")" +
         tag + R"(","position":[10,0],"components":[
      {"class":"Body2D","gravity_scale":0,"allow_sleep":false},
      {"class":"Collider","shape":"circle","radius":0.3,"sensor":)" +
         (mover_is_trigger ? "true" : "false") + "}]}]}";
}

struct KnockoutFixture : ::testing::Test {
  void load(const std::string& tag = "Ball", bool trigger = false) {
    s.load_json(knockout_scene(tag, trigger));
  }
  void touch() { move_mover(0.6f); }
  void leave() { move_mover(10); }
  void move_mover(float x) {
    s.object("Mover")->transform().set_position({x, 0, 0});
    s.run(1, kFrame);
  }
  bool active(const char* name) { return s.object(name)->active_self(); }
  bool exploding() { return s.object("HitBox")->get<AnimationPlayer>()->is_playing(); }

  Session s;
};

TEST_F(KnockoutFixture, TouchingAgainReplaysTheExplosionOnAnOutTurret) {
  load();
  touch();
  EXPECT_FALSE(active("Gun"));
  EXPECT_TRUE(active("Explosion"));
  EXPECT_TRUE(exploding());
  // Leaving ends the contact, so the later touch() is a new one.
  leave();
  s.run(2 * kPerSecond, kFrame);
  ASSERT_FALSE(active("Explosion"));
  ASSERT_FALSE(exploding());
  touch();
  EXPECT_TRUE(active("Explosion"));
  EXPECT_TRUE(exploding());
  EXPECT_FALSE(active("Gun"));
}

TEST_F(KnockoutFixture, TwoKnockoutsOneSecondApartHideTheExplosionAtTheFirstsTime) {
  load();
  touch();
  leave();
  // touch() and leave() each run a frame. With the first hit in frame 1, these 14 frames end at
  // frame 16 and the second hit falls in frame 17, exactly 16 frames later.
  s.run(kPerSecond - 2, kFrame);
  touch();  // 1 s after the first
  s.run(kPerSecond - 1, kFrame);
  EXPECT_TRUE(active("Explosion"));
  s.run(1, kFrame);  // 2 s after the first
  EXPECT_FALSE(active("Explosion"));
  // This reaches frame 49, 2 s after the second hit; the explosion is already hidden by then and
  // stays so.
  s.run(kPerSecond, kFrame);
  EXPECT_FALSE(active("Explosion"));
}

struct ToucherCase {
  const char* name;
  const char* tag;
  bool trigger;
  bool knocks_out;
};

// KnockoutFixture already derives from Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class KnockoutBy : public KnockoutFixture, public ::testing::WithParamInterface<ToucherCase> {};

TEST_P(KnockoutBy, OnlyTheBallOrThePowerWaveKnocksTheTurretOut) {
  load(GetParam().tag, GetParam().trigger);
  touch();
  EXPECT_EQ(!active("Gun"), GetParam().knocks_out);
  EXPECT_EQ(active("Explosion"), GetParam().knocks_out);
}

// The trigger flag matters as much as the tag: a ball counts only when solid, a power wave only as
// a trigger.
INSTANTIATE_TEST_SUITE_P(Touchers, KnockoutBy,
                         ::testing::Values(ToucherCase{"Ball", "Ball", false, true},
                                           ToucherCase{"Bullet", "Bullet", false, false},
                                           ToucherCase{"Ground", "Yer", false, false},
                                           ToucherCase{"PowerWave", "GüçDalgası", true, true},
                                           ToucherCase{"SolidPowerWave", "GüçDalgası", false,
                                                       false},
                                           ToucherCase{"BallAsTrigger", "Ball", true, false}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(TurretKnockout, UnsetReferencesAreLeftAlone) {
  Session s;
  s.load_json(R"({"objects":[{"name":"HitBox","components":[
      {"class":"Collider","size":[1,1]},{"class":"Destroy"}]},
    {"name":"Ball","tag":"Ball","position":[0.6,0],"components":[
      {"class":"Body2D","gravity_scale":0},{"class":"Collider","shape":"circle"}]}]})");
  // Three seconds runs past the two-second delay, so a delayed step would also meet the unset
  // references.
  s.run(3 * kPerSecond, kFrame);
  EXPECT_TRUE(s.object("HitBox")->active_self());
}

}  // namespace
}  // namespace kb
