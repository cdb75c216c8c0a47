/*
 * Checks what happens when something touches a hazard, by building small JSON scenes and running
 * them headless. A mover starts ten units from the hazard and is teleported into or out of it; one
 * frame is then run so that the touch is noticed before the test reads which objects are still
 * active. The last test needs no contact: it calls a component's registered method directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/headless/session.hpp"
#include "platform/physics/physics.hpp"

namespace kb {
namespace {

// A body that moves only where the test puts it, and still reports what it touches.
constexpr const char* kMovedBody =
    R"({"class":"Body2D","gravity_scale":0,"allow_sleep":false},
       {"class":"Collider","shape":"circle","radius":0.3})";

// A hazard at the origin, and a mover tagged `tag` far from it.
std::string scene_with(const std::string& hazard, bool sensor, const std::string& tag,
                       const std::string& extra = "") {
  // The hazard string is one component object, and extra is pasted straight after the mover, so
  // extra must bring its own leading comma.
  return R"({"objects":[
    {"name":"Hazard","components":[{"class":"Collider","size":[1,1],"sensor":)" +
         std::string(sensor ? "true" : "false") + "}," + hazard + R"(]},
    {"name":"Mover","tag":")" +
         tag + R"(","position":[10,0],"components":[)" + kMovedBody + "]}" + extra + "]}";
}

// The frame run after the teleport is what detects the touch. At x = 0.6 the mover spans 0.3 to
// 0.9 and so overlaps the hazard, whose edge is at 0.5.
void move_to(Session& s, float x) {
  s.object("Mover")->transform().set_position({x, 0, 0});
  s.run(1);
}

bool active(Session& s, const char* name) {
  return s.object(name)->active_self();
}

TEST(Trap, KnocksOutTheBallItNamesWhicheverBallTouchesIt) {
  Session s;
  s.load_json(scene_with(R"({"class":"DestroyTuzak","ball":"real"})", false, "Ball",
                         R"(,{"id":"real","name":"RealBall"})"));
  move_to(s, 0.6f);
  EXPECT_FALSE(active(s, "RealBall"));
  EXPECT_TRUE(active(s, "Mover"));
}

struct TouchCase {
  const char* name;
  std::string hazard;
  bool sensor;
  std::string tag;
  bool mover_active;  // after touching
};

class Touch : public ::testing::TestWithParam<TouchCase> {};

TEST_P(Touch, KnocksOutOnlyTheBall) {
  Session s;
  s.load_json(scene_with(GetParam().hazard, GetParam().sensor, GetParam().tag));
  move_to(s, 0.6f);
  EXPECT_EQ(active(s, "Mover"), GetParam().mover_active);
  EXPECT_TRUE(active(s, "Hazard"));
}

const std::string kFire = R"({"class":"FireGun"})";
const std::string kWaveStop = R"({"class":"GucDalgasi"})";
// With no ball named, the trap has nothing to knock out, so even a mover tagged Ball stays active.
const std::string kTrapNamingNothing = R"({"class":"DestroyTuzak"})";

INSTANTIATE_TEST_SUITE_P(
    Cases, Touch,
    ::testing::Values(TouchCase{"FireOnBall", kFire, false, "Ball", false},
                      TouchCase{"FireOnOther", kFire, false, "Yer", true},
                      TouchCase{"WaveStopOnWave", kWaveStop, true, "GüçDalgası", false},
                      TouchCase{"WaveStopOnBall", kWaveStop, true, "Ball", true},
                      TouchCase{"TrapNamingNothing", kTrapNamingNothing, false, "Ball", true}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(FireZone, ShowsTheFireExactlyWhileTheBallIsInside) {
  Session s;
  s.load_json(scene_with(R"({"class":"FireGun2","firebullet":"fire"})", true, "Ball",
                         R"(,{"id":"fire","name":"Fire","active":false})"));
  move_to(s, 0.2f);
  EXPECT_TRUE(active(s, "Fire"));
  move_to(s, 5);
  EXPECT_FALSE(active(s, "Fire"));
  move_to(s, 0);
  EXPECT_TRUE(active(s, "Fire"));
  // The tag changes while the mover is inside, so the exit to x = 5 no longer counts as the ball's
  // and the fire stays shown.
  s.object("Mover")->set_tag("Other");
  move_to(s, 5);
  EXPECT_TRUE(active(s, "Fire"));  // only the ball's exit hides it
}

TEST(BoxReset, PutsTheBoxBackAtItsStartPositionOnly) {
  Session s;
  s.load_json(R"({"objects":[
    {"id":"box","name":"Box","position":[4,5,0],"rotation":30,"components":[
      {"class":"Body2D","gravity_scale":0},{"class":"Collider"}]},
    {"name":"Retry","components":[
      {"class":"BoxTransport","box1":"box","boxVect":[1,2,3]}]}]})");
  // No frame runs after this, so the velocity cannot shift the box; it is there to show that the
  // reset leaves it alone.
  s.object("Box")->get<Body2D>()->set_velocity({2, 0});
  GameObject& retry = *s.object("Retry");
  const auto& methods = registry_of(s.scene()).of(*retry.components()[0]).methods;
  methods.at("boxretry")(*retry.components()[0]);
  EXPECT_EQ(s.object("Box")->transform().position(), (Vec3{1, 2, 3}));
  EXPECT_FLOAT_EQ(s.object("Box")->transform().rotation(), 30);
  EXPECT_FLOAT_EQ(s.object("Box")->get<Body2D>()->velocity().x, 2);
  // A second call lands on the same point: boxVect is an absolute position, not an offset added
  // each time.
  methods.at("boxretry")(*retry.components()[0]);
  EXPECT_EQ(s.object("Box")->transform().position(), (Vec3{1, 2, 3}));
}

}  // namespace
}  // namespace kb
