/*
 * Loads small scenes, written inline or to a temporary folder, into a Session and checks the
 * objects, settings and stored values that come out. Each test builds its own session, and those
 * about settings and saves build a second one to compare sources or to read back what the first
 * one wrote. Options are filled in before the session is constructed, since they are handed to its
 * constructor.
 */
#include "app/headless/session.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/headless/camera.hpp"
#include "app/headless/fields.hpp"
#include "game/progress/save_keys.hpp"
#include "platform/ads/ads.hpp"
#include "tests/support/store_fixture.hpp"

// What a session adds to the engine's scene: the game's classes for its level plan, the
// window's camera, the advert settings beside the scene, the save folder.
namespace kb::test {
namespace {

using FileStoreTest = StoreTest;

// A level list places its template once per entry, after the scene's other objects, and the
// session's classes follow its plan: the menu has a field for every level of the list.
TEST(Templates, ALevelListIsThePlanOfTheGame) {
  // The template's values come from several places. The session derives next as n + 1, even for
  // the last level, and season from second_season, so level 3 is in season 2. For end, the entry's
  // own value beats the one in "last", which beats the default: level 3 gets "own", level 1 "no".
  Session session;
  session.load_json(R"({"templates": {"L": {"needs": ["n", "next", "season", "x"],
      "defaults": {"end": "no"}, "object": {"id": "level${n}", "name": "level${n}",
      "position": ["${x}", 0], "children": [{"name": "to ${next} in ${season} ${end}"}]}}},
    "objects": [{"name": "menu", "components": [{"class": "MainMenuScript", "level3": "level3"}]}],
    "levels": {"template": "L", "second_season": 3, "last": {"end": "yes"},
      "list": [{"n": 1, "x": 10}, {"n": 2, "x": 20}, {"n": 3, "x": 30, "end": "own"}]}})");
  EXPECT_EQ(session.levels(), (LevelPlan{3, 3}));
  const auto& objects = session.scene().objects();
  EXPECT_EQ(objects.front()->name(), "menu");
  EXPECT_EQ(session.object("level1")->children()[0]->name(), "to 2 in 1 no");
  EXPECT_EQ(session.object("level3")->children()[0]->name(), "to 4 in 2 own");
  EXPECT_EQ(session.object("level3")->transform().position().x, 30);
  // The menu comes before the levels in the scene, so its reference has to resolve to an object
  // placed after it.
  EXPECT_EQ(object_field(*find_component(*session.object("menu"), "MainMenuScript"), "level3"),
            session.object("level3"));
}

TEST(UiFields, TheCameraComesFromContentInSnakeCase) {
  Session session;
  session.load_json(R"({"objects": [
    {"name": "cam", "components": [{"class": "Camera", "half_height": 7,
                                    "background": "#336699"}]}]})");
  const Camera& cam = *session.object("cam")->get<Camera>();
  EXPECT_EQ(cam.half_height, 7);
  // Each pair of hex digits is divided by 255: 0x33 is 51, giving 0.2, and likewise 0.4 and 0.6.
  // Alpha is 1 when the content gives none.
  EXPECT_EQ(cam.background, (Color{0.2f, 0.4f, 0.6f, 1}));
}

TEST(AdSettingsFile, ASessionReadsTheFileBesideItsSceneUnlessGivenOne) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "kb_ads_settings";
  std::filesystem::create_directories(dir);
  // Each stream is a temporary, closed at the end of its statement, so the files are complete
  // before a session reads them.
  std::ofstream(dir / "scene.json") << R"({"objects": []})";
  std::ofstream(dir / "ads.json") << R"({"application_id": "beside", "load_delay": 0})";
  std::ofstream(dir / "other.json") << R"({"application_id": "given"})";
  Session beside;
  beside.load(dir / "scene.json");
  EXPECT_EQ(beside.scene().service<Adverts>().settings().application_id, "beside");
  SessionOptions options;
  options.ads_settings = dir / "other.json";
  Session given(options);
  given.load(dir / "scene.json");
  EXPECT_EQ(given.scene().service<Adverts>().settings().application_id, "given");
  // The given file replaces the one beside the scene instead of adding to it: load_delay is the
  // default, not the 0 in ads.json.
  EXPECT_EQ(given.scene().service<Adverts>().settings().load_delay, AdSettings{}.load_delay);
  std::filesystem::remove_all(dir);
}

TEST_F(FileStoreTest, SessionWithASaveFolderCommitsAtTheEndOfEachFrame) {
  SessionOptions options;
  options.save_dir = dir;
  options.store_log = log();
  {
    Session session(options);
    session.scene().service<Store>().write_int(kFirstAnim, 2);
    session.run(1);
    // Checked while the session is still alive, so the value must have been saved by the frame and
    // not by the destructor.
    EXPECT_EQ(saved(kFirstAnim), 2);
  }
  Session next(options);
  // The fallback is 1, so reading 2 proves that the value came from the save folder.
  EXPECT_EQ(next.scene().service<Store>().read_int(kFirstAnim, 1), 2);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace kb::test
