/*
 * Plays the shipped scene from end to end through its buttons, checking what is shown, where the
 * camera and ball are, and what is stored. Each test starts from a freshly loaded session, so the
 * store begins without progress. Presses take effect over time, so a wait follows where a
 * transition has to finish before the next check or press. The same button can lead elsewhere
 * depending on earlier steps, which makes the order within a test matter.
 */
#include <gtest/gtest.h>

#include "app/headless/camera.hpp"
#include "app/headless/level_run.hpp"
#include "app/headless/session.hpp"
#include "platform/store/store.hpp"
#include "platform/ui/ui.hpp"

namespace kb {
namespace {

const std::filesystem::path kScene = std::filesystem::path(KB_SOURCE_DIR) / "content/scene.json";

// The game as a player goes through it: buttons pressed by their names, as a tap would.
class GameFlow : public ::testing::Test {
 protected:
  // The two frames let the scripts start before a test presses anything.
  void SetUp() override {
    session.load(kScene);
    session.run(2);
  }
  // A failed assertion leaves this helper but not the calling test, which goes on to its next
  // line; the name in the message tells which press it was.
  void press(const std::string& name) {
    GameObject* o = session.scene().find_with_name(name);
    ASSERT_NE(o, nullptr) << name;
    ASSERT_NE(o->get<Button>(), nullptr) << name;
    ASSERT_TRUE(o->get<Button>()->press()) << name;
  }
  // Converts to frames at 60 a second and drops any part frame: 24.5 s is 1470 frames.
  void seconds(float s) { session.run(static_cast<int>(s * 60)); }
  Vec3 camera() { return session.object("Main Camera")->transform().position(); }
  GameObject& ball() { return *session.object("Ball"); }

  Session session;
};

TEST_F(GameFlow, FirstRunIntroThenTheMapAndALevelAndBack) {
  press("Play");
  EXPECT_TRUE(session.object("Intro")->active_self());
  seconds(24.5f);
  EXPECT_FALSE(session.object("Intro")->active_self());
  EXPECT_TRUE(session.object("level0")->active_self());
  // This stored value marks the intro as seen, so the next press of Play goes to the map.
  EXPECT_EQ(session.scene().service<Store>().read_int("FirstAnim"), 2);
  EXPECT_NEAR(camera().x, 0, 0.01);

  press("Play");
  seconds(1);
  EXPECT_NEAR(camera().x, -32, 0.01);  // the season 1 map
  press("Level1Tile");
  // The level change takes two waits: after the first, level1 has replaced level0, and after the
  // second the ball stands at its start.
  seconds(2.1f);
  EXPECT_TRUE(session.object("level1")->active_self());
  EXPECT_FALSE(session.object("level0")->active_self());
  seconds(2.1f);
  // The level puts the ball at its start, at rest.
  EXPECT_TRUE(ball().active_self());
  EXPECT_NEAR(ball().transform().position().x, 43, 0.05);
  EXPECT_NEAR(ball().transform().position().y, -1, 0.7);

  // Knocked out: the try-again display comes up; try again brings the ball back.
  ball().set_active(false);
  seconds(1);
  // Looked up through level1's children, so it is this level's display that is checked.
  EXPECT_TRUE(session.object("level1")->find_child("TryAgain")->find_child("Box")->active_self());
  press("Retry");
  seconds(2.1f);
  EXPECT_TRUE(ball().active_self());
  EXPECT_NEAR(ball().transform().position().x, 43, 0.05);

  // Back to the menu: the level closes, the camera returns, the ball waits off stage.
  press("Menu");
  seconds(2.2f);
  EXPECT_TRUE(session.object("level0")->active_self());
  EXPECT_FALSE(session.object("level1")->active_self());
  EXPECT_NEAR(camera().x, 0, 0.01);
  // The stage is out of use now, and the ball is parked at about y -30, well below the level start
  // near -1.
  EXPECT_NEAR(ball().transform().position().y, -30, 1);
}

// Leaving the skin screen with Back comes before the sound switch, and the wait lets the camera
// return. SoundOn and SoundOff are two objects that swap: pressing one hides it and shows the
// other.
TEST_F(GameFlow, SkinsAndTheSoundSwitch) {
  press("BallButton");
  seconds(1);
  EXPECT_NEAR(camera().y, -18, 0.01);
  press("kidSelect");
  EXPECT_EQ(session.object("Ball")->get<SpriteDisplay>()->sprite, "ball_kid");
  // The kid skin is stored by its number, 3.
  EXPECT_EQ(session.scene().service<Store>().read_int("BallData"), 3);
  EXPECT_TRUE(session.object("kidSelected")->active_self());
  press("Back");
  seconds(1);
  press("SoundOn");
  EXPECT_TRUE(session.object("SoundOff")->active_self());
  EXPECT_FALSE(session.object("SoundOn")->active_self());
}

// The replay clears level 1 without going through the menu, and the flow then picks up from the
// complete display.
TEST_F(GameFlow, AClearedLevelLeadsToTheNext) {
  const Replay replay =
      Replay::load(std::filesystem::path(KB_SOURCE_DIR) / "content/replays/level01.replay");
  ASSERT_EQ(run_level(session, 1, replay).outcome, LevelRunResult::Outcome::Complete);
  seconds(1);
  EXPECT_TRUE(session.object("level1")->find_child("Complete")->find_child("Box")->active_self());
  press("Next");
  seconds(2.1f);
  EXPECT_FALSE(session.object("level1")->active_self());
  EXPECT_TRUE(session.object("level2")->active_self());
  // Clearing level 1 stores 2, the level it opens, not the one just played.
  EXPECT_EQ(session.scene().service<Store>().read_int("SaveData"), 2);
  EXPECT_NEAR(ball().transform().position().x, 98, 0.05);
}

}  // namespace
}  // namespace kb
