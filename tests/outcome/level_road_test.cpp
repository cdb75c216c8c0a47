#include <gtest/gtest.h>

#include "app/headless/session.hpp"
#include "game/outcome/retry.hpp"
#include "platform/store/memory_store.hpp"
#include "tests/support/game_steps.hpp"

namespace kb {
namespace {

using test::advance;
using test::call;

// Level 2 with its retry and completion, the level map's lock of level 3 and the SaveSystem
// that records it: a completion, a failure, a retry and a second completion.
class LevelRoadTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    const auto g = test::object_list("gun", 2);
    const auto b = test::object_list("bullet", GetParam());
    session.load_json(test::scene_of(
        {test::player_object("anim", {"FailedAnim", "FailedAnim2", "LevelComplateAnim"}),
         R"({"id": "ball", "name": "ball", "tag": "Ball"})",
         R"({"id": "canvas", "name": "canvas"})", R"({"id": "failed", "name": "failed"})",
         R"({"id": "lock3", "name": "lock3"})", g.objects, b.objects,
         R"({"name": "level", "components": [
              {"class": "Retry", "anim": "anim", "ball": "ball", "canvas": "canvas",
               "failed": "failed", "x": 1, "y": 2, "z": 0, "bullets": )" +
             b.refs + R"(, "guns": )" + g.refs + R"(},
              {"class": "LevelComplate", "anim": "anim", "canvas": "canvas",
               "failed": "failed", "locked": "lock3", "guns": )" +
             g.refs + R"(}]})",
         R"({"name": "save", "components": [{"class": "SaveSystem", "level3": "lock3"}]})"}));
    session.run(1);
  }
  GameObject& get(const std::string& name) { return *session.object(name); }
  void knock_out_turrets() {
    get("gun0").set_active(false);
    get("gun1").set_active(false);
    session.run(2);
  }
  int stored() { return session.scene().service<Store>().read_int("SaveData", -1); }

  Session session{test::the_games_levels()};
};

TEST_P(LevelRoadTest, ARetryRestoresTheTurretsOnlyWhenTheListsMatch) {
  const bool lists_match = GetParam() == 2;
  knock_out_turrets();
  EXPECT_FALSE(get("lock3").active_self());
  EXPECT_EQ(stored(), 3);
  session.scene().service<Store>().write_int("SaveData", 0);

  get("ball").set_active(false);
  session.run(1);
  call(*get("level").get<LevelRetry>(), "tryagain");
  advance(session, 2);
  session.run(1);  // completion re-arms on a frame that sees the first turret back
  EXPECT_TRUE(get("canvas").active_self());
  EXPECT_EQ(get("gun0").active_self(), lists_match);
  knock_out_turrets();
  // With the turrets back the level completes again, but the level was already recorded.
  EXPECT_EQ(get("canvas").active_self(), !lists_match);
  EXPECT_EQ(stored(), 0);
}

INSTANTIATE_TEST_SUITE_P(Bullets, LevelRoadTest, ::testing::Values(2, 3));

}  // namespace
}  // namespace kb
