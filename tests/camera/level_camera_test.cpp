/*
 * Tests the two level camera scripts on a small generated scene. One moves the camera along x
 * toward the ball; the other first places a follow point by the ball's position and state, then
 * moves the camera toward that point. The try-again and level-complete displays are carried along
 * at the camera's x. Speed is the share of the remaining gap covered per frame, so the expected
 * values can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/headless/session.hpp"

namespace kb {
namespace {

// A ball, a camera, a follow point and the two displays; `camera` is the camera script's
// component JSON with its references.
std::string scene_with(const std::string& camera, bool ball_active, float ball_x, float ball_y) {
  // The camera text lands inside the components array, so it may hold several components separated
  // by commas.
  return R"({"objects":[
    {"id":"ball","name":"Ball","tag":"Ball","active":)" +
         std::string(ball_active ? "true" : "false") + R"(,"position":[)" + std::to_string(ball_x) +
         "," + std::to_string(ball_y) + R"(,0]},
    {"id":"cam","name":"Cam","position":[0,2,-10]},
    {"id":"flw","name":"Flw","position":[0,0,4]},
    {"id":"try","name":"TryAgain","position":[5,6,7]},
    {"id":"comp","name":"LevelComp","position":[-5,-6,-7]},
    {"id":"rig","name":"Rig","components":[)" +
         camera + R"(]}]})";
}

std::string cam_fallow(float speed) {
  return R"({"class":"CamFallow","ball":"ball","cam":"cam","tryagain":"try",
             "levelcomp":"comp","speed":)" +
         std::to_string(speed) + "}";
}

// Both ball fields name the same object.
std::string cam_fallow2(float speed) {
  return R"({"class":"CamFallow2","ball2":"ball","CamFlw":"flw","ball":"ball","cam":"cam",
             "tryagain":"try","levelcomp":"comp","speed":)" +
         std::to_string(speed) + "}";
}

Vec3 position_of(Session& s, const std::string& name) {
  return s.object(name)->transform().position();
}

// The displays take over x and keep their own y and z from the scene, so the comparison is exact.
// Call it after a frame has run.
void expect_displays_at_camera_x(Session& s) {
  const float x = position_of(s, "Cam").x;
  EXPECT_EQ(position_of(s, "TryAgain"), (Vec3{x, 6, 7}));
  EXPECT_EQ(position_of(s, "LevelComp"), (Vec3{x, -6, -7}));
}

struct FallowCase {
  float speed;
  float camera_x;  // after one frame, the ball at x 10
};

class CamFallowSpeed : public ::testing::TestWithParam<FallowCase> {};

// The ball is far below at y -50, so any vertical following would show in the camera's y of 2.
TEST_P(CamFallowSpeed, MovesAlongXOnlyAndCarriesTheDisplays) {
  Session s;
  s.load_json(scene_with(cam_fallow(GetParam().speed), true, 10, -50));
  s.run(1);
  const Vec3 cam = position_of(s, "Cam");
  EXPECT_FLOAT_EQ(cam.x, GetParam().camera_x);
  EXPECT_EQ(cam.y, 2);
  EXPECT_EQ(cam.z, -10);
  expect_displays_at_camera_x(s);
}

// With a gap of 10, speed 0.02 moves the camera 0.2. Speed 3 lands on 10 like speed 1, so the
// share is capped at the whole gap.
INSTANTIATE_TEST_SUITE_P(Speeds, CamFallowSpeed,
                         ::testing::Values(FallowCase{0, 0}, FallowCase{0.02f, 0.2f},
                                           FallowCase{1, 10}, FallowCase{3, 10}));

// The first frame goes from 0 to 2 and the second adds 2% of the remaining 98, giving 3.96. The
// display references are unset here and the camera still moves.
TEST(BallCamera, DefaultSpeedCoversTwoPercentPerFrame) {
  Session s;
  s.load_json(scene_with(R"({"class":"CamFallow","ball":"ball","cam":"cam"})", true, 100, 0));
  s.run(2);
  EXPECT_FLOAT_EQ(position_of(s, "Cam").x, 2 + (100 - 2) * 0.02f);
}

struct Fallow2Case {
  const char* name;
  bool ball_active;
  float ball_x;
  float speed;
  Vec3 follow_point;  // after one frame
  Vec3 camera;        // after one frame, starting at (0, 2, -10)
};

class CamFallow2Frame : public ::testing::TestWithParam<Fallow2Case> {};

TEST_P(CamFallow2Frame, PlacesTheFollowPointAndChasesIt) {
  const Fallow2Case& c = GetParam();
  Session s;
  s.load_json(scene_with(cam_fallow2(c.speed), c.ball_active, c.ball_x, 7));
  s.run(1);
  const Vec3 f = position_of(s, "Flw");
  const Vec3 cam = position_of(s, "Cam");
  EXPECT_FLOAT_EQ(f.x, c.follow_point.x);
  EXPECT_FLOAT_EQ(f.y, c.follow_point.y);
  EXPECT_FLOAT_EQ(f.z, c.follow_point.z);
  EXPECT_FLOAT_EQ(cam.x, c.camera.x);
  EXPECT_FLOAT_EQ(cam.y, c.camera.y);
  EXPECT_FLOAT_EQ(cam.z, c.camera.z);
  expect_displays_at_camera_x(s);
}

// The follow point's height left of the climb, whatever the ball's own height.
constexpr float kFlat = 1.293444f;
// Knocked out left of the climb: pulled to 1.5, then smoothed once toward the flat height.
constexpr float kJustUnderRest = 1.5f + (kFlat - 1.5f) * 0.02f;

// Right of the climb the point is 3 above the ball, 7 + 3 = 10, and at speed 0.02 the camera's y
// goes from 2 to 2.16. At exactly 1317.75 neither side applies, so the point keeps its scene
// position and the camera goes there. OutStandingStill shows that the pull to 1.5 for a
// knocked-out ball does not depend on speed, while x stays at 0. OutRightOfClimb also puts the
// point at the camera's depth, -10.
INSTANTIATE_TEST_SUITE_P(
    Cases, CamFallow2Frame,
    ::testing::Values(
        Fallow2Case{"LeftOfClimb", true, 100, 1, {100, kFlat, 4}, {100, kFlat, -10}},
        Fallow2Case{"RightOfClimb", true, 1320, 1, {1320, 10, 4}, {1320, 10, -10}},
        Fallow2Case{"AtTheSwitch", true, 1317.75f, 1, {0, 0, 4}, {0, 0, -10}},
        Fallow2Case{
            "SmoothedRightOfClimb", true, 1320, 0.02f, {1320, 10, 4}, {26.4f, 2 + 8 * 0.02f, -10}},
        Fallow2Case{"OutLeftOfClimb", false, 100, 0.02f, {100, kFlat, 4}, {2, kJustUnderRest, -10}},
        Fallow2Case{"OutRightOfClimb", false, 1320, 0.02f, {1320, 1.5f, -10}, {26.4f, 1.5f, -10}},
        Fallow2Case{"OutStandingStill", false, 100, 0, {100, kFlat, 4}, {0, 1.5f, -10}}),
    [](const auto& c) { return std::string(c.param.name); });

// The camera is pulled back to 1.5 before each smoothing step, so the steps do not add up: 120
// frames end at about 1.4959, the same as one.
TEST(ClimbCamera, KnockedOutLeftOfClimbRestsJustUnderTheRestHeight) {
  Session s;
  s.load_json(scene_with(cam_fallow2(0.02f), false, 100, 7));
  s.run(120);
  EXPECT_FLOAT_EQ(position_of(s, "Cam").y, kJustUnderRest);
}

// The height goes from kFlat to 10 in a single frame even at speed 0.02, because smoothing acts on
// the camera and not on the follow point.
TEST(ClimbCamera, FollowPointJumpsAboveTheBallWhenItCrossesTheSwitch) {
  Session s;
  s.load_json(scene_with(cam_fallow2(0.02f), true, 1317, 7));
  s.run(1);
  EXPECT_FLOAT_EQ(position_of(s, "Flw").y, kFlat);
  s.object("Ball")->transform().set_position({1318, 7, 0});
  s.run(1);
  EXPECT_FLOAT_EQ(position_of(s, "Flw").y, 10);
}

// The second script has a camera but no ball or follow point, so having something to move is not
// enough to move it.
TEST(LevelCamera, UnsetReferencesMoveNothing) {
  Session s;
  s.load_json(
      scene_with(R"({"class":"CamFallow"},{"class":"CamFallow2","cam":"cam"})", true, 10, 0));
  s.run(2);
  EXPECT_EQ(position_of(s, "Cam"), (Vec3{0, 2, -10}));
}

}  // namespace
}  // namespace kb
