/*
 * Checks when a level counts as completed, by switching guns off in a headless session and looking
 * at which displays and which clip result. load builds the scene from JSON and runs a first frame,
 * knock_out switches one gun off and runs another, and completed reads the outcome. The session
 * carries over from step to step, so a result depends on the frames run before it.
 */
#include "game/outcome/level_complete.hpp"

#include <gtest/gtest.h>

#include "app/headless/session.hpp"
#include "tests/support/game_steps.hpp"

namespace kb {
namespace {

using test::call;
using test::clip_of;

// One level's completion: `count` turrets under one group, the level's canvas and failure
// display, and the lock object of the following level.
class LevelCompleteTest : public ::testing::Test {
 protected:
  void load(int count) {
    const auto g = test::object_list("gun", count);
    session.load_json(test::scene_of(
        {test::player_object("anim", {"LevelComplateAnim", "LevelComplateAnim2"}),
         R"({"id": "canvas", "name": "canvas"})", R"({"id": "failed", "name": "failed"})",
         R"({"id": "lock", "name": "lock"})",
         R"({"id": "turrets", "name": "turrets", "children": [)" + g.objects + "]}",
         R"({"name": "complete", "components": [{"class": "LevelComplate", "anim": "anim",
            "canvas": "canvas", "failed": "failed", "locked": "lock", "guns": )" +
             g.refs + "}]}"}));
    session.run(1);
  }
  GameObject& get(const std::string& name) { return *session.object(name); }
  bool active(const std::string& name) { return get(name).active_in_scene(); }
  void knock_out(int gun) {
    get("gun" + std::to_string(gun)).set_active(false);
    session.run(1);
  }
  // The completion actions have run since the displays were last put back.
  bool completed() {
    const bool all = !active("lock") && !active("canvas") && !active("failed");
    // The clip has to agree with the three objects, so a completion that switched off only some of
    // them fails here.
    EXPECT_EQ(all, clip_of(session, "anim") == "LevelComplateAnim");
    return all;
  }
  void put_displays_back() {
    for (const char* name : {"lock", "canvas", "failed"}) get(name).set_active(true);
    // Moving on to the second clip lets completed tell a new completion from the earlier one.
    call(*get("complete").get<LevelCompletion>(), "complateup");
    EXPECT_EQ(clip_of(session, "anim"), "LevelComplateAnim2");
  }

  Session session;
};

struct Turrets {
  int count;
  bool completes;
};

class TurretCountTest : public LevelCompleteTest, public ::testing::WithParamInterface<Turrets> {};

TEST_P(TurretCountTest, CompletesInTheFrameAfterTheLastTurretIsKnockedOut) {
  const Turrets& c = GetParam();
  load(c.count);
  // Stops one gun short: with a count of 2 only gun0 goes off here, and gun1 follows after the
  // check.
  for (int i = 0; i + 1 < c.count; ++i) knock_out(i);
  EXPECT_FALSE(completed());
  if (c.count > 0) knock_out(c.count - 1);
  EXPECT_EQ(completed(), c.completes);
}

// Counts 1 to 8 complete; 0 and 9 lie just outside and leave the level open.
INSTANTIATE_TEST_SUITE_P(Table, TurretCountTest,
                         ::testing::Values(Turrets{0, false}, Turrets{1, true}, Turrets{2, true},
                                           Turrets{8, true}, Turrets{9, false}));

TEST_F(LevelCompleteTest, OnlyTheFirstTurretBackReArmsTheCompletion) {
  load(2);
  knock_out(0);
  knock_out(1);
  ASSERT_TRUE(completed());
  put_displays_back();
  session.run(5);
  EXPECT_FALSE(completed()) << "one completion per armed state";
  get("gun1").set_active(true);
  // Every gun is off again, but gun0 never came back, so the completion stays spent.
  knock_out(1);
  EXPECT_FALSE(completed());
  get("gun0").set_active(true);
  // The script needs a frame in which gun0 is on before it can complete again.
  session.run(1);
  knock_out(0);
  EXPECT_TRUE(completed());
}

TEST_F(LevelCompleteTest, TurretsHiddenThroughTheirParentCountAsKnockedOut) {
  load(3);
  get("turrets").set_active(false);
  // The guns' own flags are still on here; only their parent is off.
  session.run(1);
  EXPECT_TRUE(completed());
}

TEST_F(LevelCompleteTest, AnEmptyTurretEntryHoldsTheLevelOpen) {
  load(2);
  get("complete").get<LevelCompletion>()->guns[1] = nullptr;
  // With gun0 off, the null entry is all that still keeps the level from completing.
  knock_out(0);
  session.run(3);
  EXPECT_FALSE(completed());
}

}  // namespace
}  // namespace kb
