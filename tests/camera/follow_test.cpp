/*
 * Tests two scripts that tie one object to another: one copies a position plus an offset, the
 * other turns toward a target. Both are checked after a single frame and again later, which
 * separates an instant move from a gradual one.
 */
#include <gtest/gtest.h>

#include "app/headless/session.hpp"

namespace kb {
namespace {

// (1.5, 2, 3) plus (2, -1, 0) gives (3.5, 1, 3). The follower's rotation of 30 must survive, as
// position alone is copied.
TEST(OffsetFollower, PutsTheFollowerAtTheWholeUnitOffsetEveryFrame) {
  Session s;
  s.load_json(R"({"objects": [
    {"id": "lead", "name": "lead", "position": [1.5, 2, 3]},
    {"id": "f", "name": "f", "rotation": 30,
     "components": [{"class": "Follow", "Followed": "lead", "Follower": "f",
                     "a": 2, "b": -1, "c": 0}]}]})");
  s.run(1);
  EXPECT_EQ(s.object("f")->transform().position(), (Vec3{3.5f, 1, 3}));
  EXPECT_FLOAT_EQ(s.object("f")->transform().rotation(), 30);
  s.object("lead")->transform().set_position({-4, 0, 0});
  s.run(1);
  EXPECT_EQ(s.object("f")->transform().position(), (Vec3{-2, -1, 0}));
}

struct Aim {
  Vec3 target;
  float wanted;
};

class LookAtTest : public ::testing::TestWithParam<Aim> {};

TEST_P(LookAtTest, EasesTowardTheTargetAboutZ) {
  Session s;
  s.load_json(R"({"objects": [{"id": "t", "name": "t"},
    {"name": "gun", "components": [{"class": "LookAt", "target": "t"}]}]})");
  s.object("t")->transform().set_position(GetParam().target);
  Transform& gun = s.object("gun")->transform();
  s.frame(1.0f / 60.0f);
  // At speed 5 and 60 frames a second, a frame covers a twelfth of the turn.
  EXPECT_NEAR(gun.rotation(), GetParam().wanted / 12.0f, 1e-3);
  // Each frame leaves 11/12 of the turn, so after 300 more the rest is far below the tolerance.
  s.run(300);
  EXPECT_NEAR(gun.rotation(), GetParam().wanted, 1e-2);
}

// The target at depth 50 still gives 45 degrees, so z plays no part in the angle. A target on the
// gun's own position gives 0.
INSTANTIATE_TEST_SUITE_P(Cases, LookAtTest,
                         ::testing::Values(Aim{{0, 3, 0}, 90}, Aim{{-2, 0, 0}, 180},
                                           Aim{{0, 0, 0}, 0}, Aim{{2, 2, 50}, 45},
                                           Aim{{0, -1, 0}, -90}));

// Speed 20 times 0.1 s is 2, more than the whole turn. The share is held at 1, so the gun stops at
// 90 and does not swing past it.
TEST(LookAt, AFrameLongerThanTheTurnTimeLandsOnTheTarget) {
  Session s;
  s.load_json(R"({"objects": [{"id": "t", "name": "t", "position": [0, 1, 0]},
    {"name": "gun", "components": [{"class": "LookAt", "target": "t", "speed": 20}]}]})");
  s.frame(0.1f);
  EXPECT_NEAR(s.object("gun")->transform().rotation(), 90, 1e-4);
}

}  // namespace
}  // namespace kb
