/*
 * Plays failures and retries of one level in a headless session, checking clips, object states and
 * the ball's position at given times. A failure starts when knock_out_ball switches the ball off
 * and runs a frame; tryagain then starts the delayed reset, and advance moves the session through
 * the delay. Which bullets and guns are switched depends on the lengths of the two lists, which
 * load takes as separate counts so that they can differ.
 */
#include "game/outcome/retry.hpp"

#include <gtest/gtest.h>

#include "app/headless/session.hpp"
#include "tests/support/game_steps.hpp"

namespace kb {
namespace {

using test::advance;
using test::call;
using test::clip_of;

// One level with its ball, its failure display and canvas, and bullets and guns of the given
// counts, retried at (12, -3, 0).
class RetryTest : public ::testing::Test {
 protected:
  // The ball starts at (40, 7, 0), away from the retry point, so a reset shows in its position.
  // The failure display starts switched off.
  void load(int bullets, int guns) {
    const auto b = test::object_list("bullet", bullets);
    const auto g = test::object_list("gun", guns);
    session.load_json(test::scene_of(
        {test::player_object("anim", {"FailedAnim", "FailedAnim2"}),
         R"({"id": "ball", "name": "ball", "tag": "Ball", "position": [40, 7, 0]})",
         R"({"id": "canvas", "name": "canvas"})",
         R"({"id": "failed", "name": "failed", "active": false})", b.objects, g.objects,
         R"({"name": "retry", "components": [{"class": "Retry", "anim": "anim", "ball": "ball",
            "canvas": "canvas", "failed": "failed", "x": 12, "y": -3, "z": 0,
            "bullets": )" +
             b.refs + R"(, "guns": )" + g.refs + "}]}"}));
    session.run(1);
  }
  GameObject& get(const std::string& name) { return *session.object(name); }
  bool active(const std::string& name) { return get(name).active_in_scene(); }
  void set(const std::string& prefix, int count, bool on) {
    for (int i = 0; i < count; ++i) get(prefix + std::to_string(i)).set_active(on);
  }
  // True for a count of 0, so the empty row of the table checks only the ball.
  bool all(const std::string& prefix, int count, bool on) {
    for (int i = 0; i < count; ++i)
      if (active(prefix + std::to_string(i)) != on) return false;
    return true;
  }
  void knock_out_ball() {
    get("ball").set_active(false);
    // The failure is noticed in a frame, not at the moment the ball is switched off.
    session.run(1);
  }
  void tryagain() { call(*get("retry").get<LevelRetry>(), "tryagain"); }
  Vec3 ball_position() { return get("ball").transform().position(); }

  Session session;
};

TEST_F(RetryTest, AFailureIsDetectedOnce) {
  load(3, 3);
  EXPECT_EQ(clip_of(session, "anim"), "");
  knock_out_ball();
  EXPECT_EQ(clip_of(session, "anim"), "FailedAnim");
  EXPECT_TRUE(all("bullet", 3, false));
  // While the ball stays out, later frames neither replay the clip nor switch objects again.
  get("bullet0").set_active(true);
  // Moves the clip on to FailedAnim2, so a second detection would show as a return to FailedAnim.
  call(*get("retry").get<LevelRetry>(), "failedanimup");
  session.run(30);
  EXPECT_EQ(clip_of(session, "anim"), "FailedAnim2");
  EXPECT_TRUE(active("bullet0"));
}

struct Counts {
  int bullets;
  int guns;
  bool off_on_failure;  // the bullets
  bool on_at_retry;     // bullets and guns
};

class RetryCountsTest : public RetryTest, public ::testing::WithParamInterface<Counts> {};

TEST_P(RetryCountsTest, SwitchesTheLevelsObjectsOnlyForTheCountsThatFit) {
  const Counts& c = GetParam();
  load(c.bullets, c.guns);
  set("gun", c.guns, false);  // every turret knocked out in this attempt
  knock_out_ball();
  EXPECT_TRUE(all("bullet", c.bullets, !c.off_on_failure));
  tryagain();
  advance(session, 2);
  EXPECT_TRUE(active("ball"));
  EXPECT_EQ(ball_position(), (Vec3{12, -3, 0}));
  // Bullets are on after the retry either because it restored them or because the failure never
  // switched them off: with 9 and 9 they stay on throughout, with 4 and 3 they go off and stay
  // off.
  EXPECT_TRUE(all("bullet", c.bullets, c.on_at_retry || !c.off_on_failure));
  // The test itself switched the guns off, so they are on only if the retry restored them.
  EXPECT_TRUE(all("gun", c.guns, c.on_at_retry));
}

// Equal counts of 2 and 8 fit both steps, while 1 and 9 fit neither. For 4 with 3 and 2 with 9 the
// failure still switches the bullets off, but the retry restores nothing because the lists differ
// in length.
INSTANTIATE_TEST_SUITE_P(Table, RetryCountsTest,
                         ::testing::Values(Counts{0, 0, false, false}, Counts{1, 1, false, false},
                                           Counts{2, 2, true, true}, Counts{8, 8, true, true},
                                           Counts{9, 9, false, false}, Counts{4, 3, true, false},
                                           Counts{2, 9, true, false}));

TEST_F(RetryTest, TryAgainAfterAFailureBringsTheBallAndTheCanvasBackAfterTwoSeconds) {
  load(2, 2);
  knock_out_ball();
  get("canvas").set_active(false);
  tryagain();
  EXPECT_TRUE(active("failed"));
  EXPECT_EQ(clip_of(session, "anim"), "FailedAnim2");
  advance(session, 1.9);
  EXPECT_FALSE(active("ball"));
  EXPECT_FALSE(active("canvas"));
  // 1.9 and 0.1 make the full two seconds.
  advance(session, 0.1);
  EXPECT_TRUE(active("ball"));
  EXPECT_TRUE(active("canvas"));
  // Watching again: the next knock-out is a new failure.
  get("bullet1").set_active(true);
  knock_out_ball();
  EXPECT_EQ(clip_of(session, "anim"), "FailedAnim");
  EXPECT_FALSE(active("bullet1"));
}

TEST_F(RetryTest, TryAgainWithTheBallInPlayRestartsAndBringsTheCanvasAtThreeAndAHalfSeconds) {
  load(2, 2);
  get("canvas").set_active(false);
  tryagain();
  advance(session, 2);
  EXPECT_EQ(ball_position(), (Vec3{12, -3, 0}));
  EXPECT_FALSE(active("canvas"));
  advance(session, 1.4);
  EXPECT_FALSE(active("canvas"));
  // 2, 1.4 and 0.1 add up to 3.5 seconds after the press; the check before this one was at 3.4.
  advance(session, 0.1);
  EXPECT_TRUE(active("canvas"));
  knock_out_ball();
  EXPECT_EQ(clip_of(session, "anim"), "FailedAnim");
}

// The presses come at 0 and 1 second, so their resets fall at 2 and 3. Between the two the test
// moves the ball and switches off a gun and a bullet, which the second reset has to undo.
TEST_F(RetryTest, TwoPressesWithinTwoSecondsResetTwice) {
  load(2, 2);
  knock_out_ball();
  tryagain();
  advance(session, 1);
  tryagain();
  advance(session, 1);
  EXPECT_EQ(ball_position(), (Vec3{12, -3, 0}));
  get("ball").transform().set_position({0, 0, 0});
  get("gun0").set_active(false);
  get("bullet0").set_active(false);
  advance(session, 1);
  EXPECT_EQ(ball_position(), (Vec3{12, -3, 0}));
  EXPECT_TRUE(active("gun0"));
  EXPECT_TRUE(active("bullet0"));
}

}  // namespace
}  // namespace kb
