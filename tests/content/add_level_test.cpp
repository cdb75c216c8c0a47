#include <gtest/gtest.h>

#include <fstream>

#include "app/headless/content_check.hpp"
#include "app/headless/fields.hpp"
#include "app/headless/level_run.hpp"
#include "platform/assets/json_text.hpp"
#include "platform/store/store.hpp"

// A level added the way docs/levels.md tells an author to add one, from the small content
// folder tests/fixtures/level25: its map and replay beside the game's, its entry at the end of
// the scene's level list, its tile and lock on the second season's map, the lock the level
// before it now opens, and its fields in the menu and the saved progress. Nothing else
// changes: the game has 25 levels, and the new one clears by its replay.

namespace kb {
namespace {

using nlohmann::json;

const std::filesystem::path kSource = KB_SOURCE_DIR;

json& with_name(json& list, const std::string& name) {
  for (json& o : list)
    if (o.value("name", "") == name) return o;
  throw std::runtime_error("no object named " + name);
}

json& component(json& object, const std::string& cls) {
  for (json& c : object["components"])
    if (c.value("class", "") == cls) return c;
  throw std::runtime_error("no component " + cls);
}

// The game's content with level 25 added, in a folder of the running test's own.
std::filesystem::path content_with_level25() {
  const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  const std::filesystem::path dir =
      std::filesystem::path(::testing::TempDir()) / ("knockball-" + test) / "content";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir.parent_path());
  std::filesystem::copy(kSource / "content", dir, std::filesystem::copy_options::recursive);
  const std::filesystem::path fixture = kSource / "tests/fixtures/level25";
  std::filesystem::copy_file(fixture / "level25.tmj", dir / "levels/level25.tmj");
  std::filesystem::copy_file(fixture / "level25.replay", dir / "replays/level25.replay");
  const json add = read_json_file(fixture / "level25.json", "fixture");

  json scene = read_json_file(dir / "scene.json", "scene");
  json& list = scene["levels"]["list"];
  list.back()["opens"] = add["before_it_opens"];
  list.push_back(add["entry"]);
  json& menu = with_name(scene["objects"], "level0")["children"];
  json& season2 = with_name(menu, "Season2Map")["children"];
  for (const json& placement : add["on_the_map"]) season2.push_back(placement);
  component(with_name(scene["objects"], "GameManager"), "MainMenuScript")
      .update(add["menu_fields"]);
  component(with_name(menu, "SaveSystem"), "SaveSystem").update(add["progress_fields"]);
  std::ofstream(dir / "scene.json") << scene.dump(1);
  return dir;
}

TEST(AddALevel, TheTwentyFifthLevelPlaysLikeTheOthers) {
  const std::filesystem::path content = content_with_level25();
  Session session;
  session.load(content / "scene.json");
  EXPECT_EQ(session.levels().count, 25);
  EXPECT_EQ(session.levels().second_season, 21);

  const ContentReport report = check_content(session, content / "scene.json");
  EXPECT_EQ(report.levels.size(), 25u);
  for (const auto& fault : report.faults) ADD_FAILURE() << fault;

  // Its turret lists are its map's turrets in map order: T3 stands between T1 and T2 there.
  GameObject& level = *session.object("level25");
  const std::vector<GameObject*> guns =
      objects_field(*find_component(level, "LevelComplate"), "guns");
  ASSERT_EQ(guns.size(), 3u);
  EXPECT_EQ(guns[0]->path(), "level25/turrets/T1/Gun");
  EXPECT_EQ(guns[1]->path(), "level25/turrets/T3/Gun");
  EXPECT_EQ(guns[2]->path(), "level25/turrets/T2/Gun");

  const LevelRunResult r = run_level(session, 25, Replay::load(content / "replays/level25.replay"));
  ASSERT_EQ(r.outcome, LevelRunResult::Outcome::Complete);
  session.run(60);
  EXPECT_FALSE(session.object("EndLock")->active_self());
  EXPECT_EQ(session.scene().service<Store>().read_int("SaveData"), 25);
}

// Clearing level 24 now opens level 25 on the second season's map.
TEST(AddALevel, TheLevelBeforeItOpensIt) {
  const std::filesystem::path content = content_with_level25();
  Session session;
  session.load(content / "scene.json");
  const LevelRunResult r = run_level(session, 24, Replay::load(content / "replays/level24.replay"));
  ASSERT_EQ(r.outcome, LevelRunResult::Outcome::Complete);
  EXPECT_EQ(session.scene().service<Store>().read_int("SaveData"), 25);
  EXPECT_TRUE(session.object("EndLock")->active_self());
}

}  // namespace
}  // namespace kb
