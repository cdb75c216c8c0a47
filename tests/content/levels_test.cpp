#include <gtest/gtest.h>

#include <cstdio>

#include "app/content_check.hpp"
#include "app/fields.hpp"
#include "app/level_run.hpp"
#include "platform/animation/animation.hpp"
#include "platform/store/store.hpp"

namespace kb {
namespace {

const std::filesystem::path kContent = std::filesystem::path(KB_SOURCE_DIR) / "content";

TEST(Content, TheGameMatchesWhatItsScriptsExpect) {
  Session session;
  session.load(kContent / "scene.json");
  const ContentReport report = check_content(session, kContent / "scene.json");
  EXPECT_EQ(report.levels.size(), 24u);
  for (const auto& fault : report.faults) ADD_FAILURE() << fault;
}

// A turret lifted off its ground floats, and one whose bracket is taken away hangs from
// nothing: both are reported by name.
TEST(Content, AFloatingTurretIsReported) {
  Session session;
  session.load(kContent / "scene.json");
  GameObject* lifted = session.object("level3")->find_path("turrets/T1");
  GameObject* bracket = session.object("level12")->find_path("turrets/BracketT2");
  ASSERT_TRUE(lifted && bracket);
  lifted->transform().set_position(lifted->transform().position() + Vec3{0, 2, 0});
  bracket->set_name("Rod");
  const ContentReport report = check_content(session, kContent / "scene.json");
  ASSERT_EQ(report.faults.size(), 2u);
  EXPECT_NE(report.faults[0].find("'level3/turrets/T1/Gun': the turret's base at"),
            std::string::npos)
      << report.faults[0];
  EXPECT_NE(report.faults[1].find("'level12/turrets/T2/Gun'"), std::string::npos)
      << report.faults[1];
  EXPECT_NE(report.faults[1].find("touches nothing"), std::string::npos) << report.faults[1];
}

std::filesystem::path replay_of(int level) {
  char name[32];
  std::snprintf(name, sizeof name, "level%02d.replay", level);
  return kContent / "replays" / name;
}

class LevelReplay : public ::testing::TestWithParam<int> {};

// Every level is cleared by its committed replay, and clearing it opens the next level.
TEST_P(LevelReplay, ClearsTheLevelAndRecordsTheProgress) {
  const int level = GetParam();
  Session session;
  session.load(kContent / "scene.json");
  const LevelRunResult r = run_level(session, level, Replay::load(replay_of(level)));
  ASSERT_EQ(r.outcome, LevelRunResult::Outcome::Complete) << "level " << level;
  EXPECT_GE(r.seconds, 5);
  EXPECT_LE(r.seconds, 100);
  session.run(30);
  if (level < 24) {
    EXPECT_EQ(session.scene().service<Store>().read_int("SaveData"), level + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelReplay, ::testing::Range(1, 25));

// The finale: the lock over the second season opens 16.5 s after the ball enters the trap.
TEST(Level20, SeasonTwoOpensSixteenAndAHalfSecondsAfterTheTrap) {
  Session session;
  session.load(kContent / "scene.json");
  const Replay replay = Replay::load(replay_of(20));
  GameObject* level = session.object("level20");
  ASSERT_NE(level, nullptr);
  auto* cage = dynamic_cast<AnimationPlayer*>(
      component_field(*find_component(*level, "Level20TuzakAnim"), "anim3"));
  ASSERT_NE(cage, nullptr);
  int trap_step = -1;
  const LevelRunResult r = run_level(
      session, 20,
      [&](int step) {
        if (trap_step < 0 && cage->is_playing() && cage->playing() == "Level20TuzakAnim")
          trap_step = step;
        return replay.at(step);
      },
      replay.length() + 40 * 60);
  ASSERT_EQ(r.outcome, LevelRunResult::Outcome::Complete);
  ASSERT_GE(trap_step, 0);
  // The trap's clip is seen playing on the step after the ball entered.
  EXPECT_NEAR(r.seconds - (trap_step - 1) / 60.0, 16.5, 2.0 / 60.0);
}

}  // namespace
}  // namespace kb
