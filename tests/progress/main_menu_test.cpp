/*
 * Drives the main menu through a scene with 24 small level objects and checks what each button
 * does at once and what it does after a delay. A press calls a menu method by name, advancing the
 * session lets the delayed steps fall due, and the tests then read object activity, clips, camera,
 * gravity and the store. Several tests press again while an earlier step is still waiting, because
 * such steps run side by side and do not cancel each other.
 */
#include "game/progress/main_menu.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "app/headless/session.hpp"
#include "platform/ads/ads.hpp"
#include "platform/physics/physics.hpp"
#include "platform/store/store.hpp"
#include "tests/support/game_steps.hpp"

namespace kb {
namespace {

using test::advance;
using test::call;
using test::clip_of;

constexpr Vec3 kMenuCamera{0, 0, -10};
constexpr float kSceneGravity = 0.8f;  // the ball's authored gravity scale

// Each level gets a different place, for example (300, 3, -10) for level 3, so a camera sent to
// the wrong level cannot pass by chance.
Vec3 camera_of(int level) {
  return {static_cast<float>(level) * 100.0f, static_cast<float>(level), -10};
}

// The menu with its two animation players, the intro object, the loading screen, the camera,
// the ball and 24 level objects, each with its own "Canvas".
std::string menu_scene() {
  std::string levels;
  std::string fields;
  for (int n = 1; n <= 24; ++n) {
    const std::string id = "level" + std::to_string(n);
    const Vec3 c = camera_of(n);
    // Every level text starts with a comma because it is appended straight after the ball object,
    // and the fields likewise follow the cam entry.
    levels += R"(, {"id": ")" + id + R"(", "name": ")" + id +
              R"(", "active": false, "children": [{"name": "Canvas"}]})";
    fields += R"(, ")" + id + R"(": ")" + id + R"(", "Level)" + std::to_string(n) + R"(Vec": [)" +
              std::to_string(c.x) + ", " + std::to_string(c.y) + ", -10]";
  }
  return test::scene_of(
      {test::player_object("anim", {"PlayAnim", "FirstAnimCam", "Levels2Menu", "BallAnim",
                                    "Ball2Menu", "Season1to2", "Season2toMain"}),
       test::player_object("anim2", {"FirstAnim"}),
       R"({"id": "firstAnim", "name": "firstAnim", "active": false},
          {"id": "loading", "name": "loading"}, {"id": "level0", "name": "level0"},
          {"id": "cam", "name": "cam", "position": [0, 0, -10]},
          {"name": "adverts", "components": [{"class": "InterstitialService"}]},
          {"id": "ball", "name": "ball", "tag": "Ball", "components": [
            {"class": "Body2D", "type": "kinematic", "gravity_scale": 0.8}]})" +
           levels,
       R"({"name": "menu", "components": [{"class": "MainMenuScript", "anim": "anim",
          "anim2": "anim2", "firstAnim": "firstAnim", "loading": "loading", "BallAct": "ball",
          "level0": "level0", "cam": "cam")" +
           fields + "}]}"});
}

class MainMenuTest : public ::testing::Test {
 protected:
  // The intro state is stored before the scene loads, and an empty optional leaves the key absent,
  // as on a first start. The one frame run here comes before the first press.
  void load(std::optional<int> first_anim = std::nullopt) {
    if (first_anim) store().write_int("FirstAnim", *first_anim);
    session.load_json(menu_scene());
    session.run(1);
  }
  Store& store() { return session.scene().service<Store>(); }
  GameObject& get(const std::string& name) { return *session.object(name); }
  // This counts inactive parents too, unlike the check of the Canvas flag further down.
  bool active(const std::string& name) { return get(name).active_in_scene(); }
  void press(const std::string& method) { call(menu(), method); }
  MainMenu& menu() { return *get("menu").get<MainMenu>(); }
  Vec3 camera() { return get("cam").transform().position(); }
  float gravity() { return get("ball").get<Body2D>()->get_gravity_scale(); }

  Session session{test::the_games_levels()};
};

TEST_F(MainMenuTest, TheFirstPressOfPlayRunsTheIntroOnce) {
  load();
  press("play");
  EXPECT_TRUE(active("firstAnim"));
  EXPECT_EQ(clip_of(session, "anim"), "");
  advance(session, 0.9);
  // The press shows the intro object at once, but the stored mark, the clips and the hiding of the
  // menu wait for a step one second later.
  EXPECT_EQ(store().read_int("FirstAnim", -1), -1) << "not shown yet";
  EXPECT_TRUE(active("level0"));
  advance(session, 0.1);
  EXPECT_EQ(store().read_int("FirstAnim", -1), 2);
  EXPECT_FALSE(active("level0"));
  EXPECT_FALSE(active("loading"));
  EXPECT_EQ(clip_of(session, "anim"), "FirstAnimCam");
  EXPECT_EQ(clip_of(session, "anim2"), "FirstAnim");
  // A press during the intro goes to the level map at once; the intro still ends at 24 s.
  advance(session, 4);
  press("play");
  EXPECT_EQ(clip_of(session, "anim"), "PlayAnim");
  // 1 + 4 + 18.9 is 23.9 seconds after the first press, just short of the end at 24.
  advance(session, 18.9);
  EXPECT_TRUE(active("firstAnim"));
  advance(session, 0.1);
  EXPECT_FALSE(active("firstAnim"));
  EXPECT_TRUE(active("level0"));
  EXPECT_TRUE(active("loading"));
}

TEST_F(MainMenuTest, ASecondPressBeforeTheIntroStepRunsASecondIntroAlongside) {
  load();
  press("play");
  advance(session, 0.5);
  // The mark is stored only at one second, so this press at 0.5 still finds none and starts
  // another intro with its own timing.
  press("play");
  EXPECT_EQ(clip_of(session, "anim"), "") << "the intro is not yet marked as shown";
  // The first intro ends here, at 24 seconds. The menu is then hidden by hand so that the second
  // ending, at 24.5, can be seen to show it again.
  advance(session, 23.5);
  EXPECT_FALSE(active("firstAnim"));
  EXPECT_TRUE(active("level0"));
  get("level0").set_active(false);
  advance(session, 0.5);
  EXPECT_TRUE(active("level0")) << "the second intro ends half a second later";
  EXPECT_FALSE(active("firstAnim"));
  EXPECT_TRUE(active("loading"));
}

// One stored intro value with what a press of play must do: whether the intro object appears and
// which clip starts, an empty text meaning none.
struct Stored {
  int first_anim;
  bool intro;
  const char* clip;
};

class StoredIntroTest : public MainMenuTest, public ::testing::WithParamInterface<Stored> {};

TEST_P(StoredIntroTest, PlayFollowsTheStoredIntroState) {
  load(GetParam().first_anim);
  press("play");
  EXPECT_EQ(active("firstAnim"), GetParam().intro);
  EXPECT_EQ(clip_of(session, "anim"), GetParam().clip);
  // Two seconds is enough for the intro's one-second step to hide level0; without an intro it
  // stays shown.
  advance(session, 2);
  EXPECT_EQ(active("level0"), !GetParam().intro);
}

// 1 runs the intro and 2 goes straight to the level map. For 0 and 3 neither happens, so a press
// does nothing that these checks can see.
INSTANTIATE_TEST_SUITE_P(Table, StoredIntroTest,
                         ::testing::Values(Stored{1, true, ""}, Stored{2, false, "PlayAnim"},
                                           Stored{0, false, ""}, Stored{3, false, ""}));

TEST_F(MainMenuTest, ScreenButtonsPlayTheirClips) {
  load();
  // Method and clip names are not always the same: Ball plays BallAnim, and ToSeason2 plays
  // Season1to2.
  const std::pair<const char*, const char*> buttons[] = {{"Levels2Menu", "Levels2Menu"},
                                                         {"Ball", "BallAnim"},
                                                         {"Ball2Menu", "Ball2Menu"},
                                                         {"ToSeason2", "Season1to2"},
                                                         {"Season2toMain", "Season2toMain"}};
  for (const auto& [method, clip] : buttons) {
    press(method);
    EXPECT_EQ(clip_of(session, "anim"), clip) << method;
  }
}

class LevelEntryTest : public MainMenuTest, public ::testing::WithParamInterface<int> {
 protected:
  int n() const { return GetParam(); }
  std::string level(int k) const { return "level" + std::to_string(k); }
  bool canvas_active() { return get(level(n())).find_child("Canvas")->active_self(); }
  // Entering a level from 21 on sets the ball's gravity scale to 0.5, and returning sets it to 1,
  // not back to the authored 0.8. Lower levels leave it untouched in both directions.
  float entered_gravity() const { return n() >= 21 ? 0.5f : kSceneGravity; }
  float returned_gravity() const { return n() >= 21 ? 1 : kSceneGravity; }
};

TEST_P(LevelEntryTest, EntryShowsTheLevelTwoSecondsAfterThePress) {
  load();
  // Entry hides the menu and the level just before the entered one, but no other level, which is
  // why level12 must still be active at the end.
  if (n() > 1) get(level(n() - 1)).set_active(true);  // entered from the previous level
  get("level12").set_active(true);                    // entered earlier and not left
  press("Level" + std::to_string(n()));
  advance(session, 1.9);
  EXPECT_FALSE(active(level(n())));
  EXPECT_EQ(camera(), kMenuCamera);
  advance(session, 0.1);
  EXPECT_TRUE(active(level(n())));
  EXPECT_FALSE(active("level0"));
  if (n() > 1) {
    EXPECT_FALSE(active(level(n() - 1)));
  }
  EXPECT_TRUE(active("level12"));
  EXPECT_EQ(camera(), camera_of(n()));
  EXPECT_FLOAT_EQ(gravity(), entered_gravity());
}

TEST_P(LevelEntryTest, ReturnWithTheBallInPlayLeavesTheCanvasAlone) {
  load();
  press("Level" + std::to_string(n()));
  advance(session, 2);
  press("Level" + std::to_string(n()) + "toMain");
  EXPECT_TRUE(canvas_active());
  advance(session, 1.9);
  EXPECT_TRUE(active(level(n())));
  advance(session, 0.1);
  EXPECT_FALSE(active(level(n())));
  EXPECT_TRUE(active("level0"));
  EXPECT_EQ(camera(), kMenuCamera);
  EXPECT_FLOAT_EQ(gravity(), returned_gravity());
  // The level is hidden by now, so this reads the Canvas's own flag, which must still be set for
  // the next entry.
  EXPECT_TRUE(canvas_active());
}

TEST_P(LevelEntryTest, ReturnWithTheBallOutHidesTheCanvasAtOnce) {
  load();
  press("Level" + std::to_string(n()));
  advance(session, 2);
  get("ball").set_active(false);
  press("Level" + std::to_string(n()) + "toMain");
  // No frame runs between the press and this check, so the Canvas must be hidden within the call
  // and not by the delayed step.
  EXPECT_FALSE(canvas_active());
  advance(session, 2);
  EXPECT_TRUE(active("level0"));
  EXPECT_EQ(camera(), kMenuCamera);
}

// 1 has no previous level, 20 and 21 lie on either side of the gravity change, and 24 is the last.
// Neither 12 nor 13 would fit here, since the entry test expects level12 to stay as it was.
INSTANTIATE_TEST_SUITE_P(Levels, LevelEntryTest, ::testing::Values(1, 5, 20, 21, 24));

TEST_F(MainMenuTest, OnlyTheEntryPressOfLevel5AsksForAnInterstitial) {
  auto& adverts = session.scene().service<Adverts>();
  AdSettings loaded_at_once = adverts.settings();
  // With no delay and every request filled, a single frame after the press is enough to show an
  // advert.
  loaded_at_once.load_delay = 0;
  loaded_at_once.fill_rate = 1;
  adverts.configure(loaded_at_once);
  load();
  // Level 5 comes last, so its advert cannot still be showing when the other levels are checked.
  for (int n : {4, 6, 21, 5}) {
    press("Level" + std::to_string(n));
    session.run(1);
    EXPECT_EQ(adverts.showing(), n == 5) << "level " << n;
  }
}

TEST_F(MainMenuTest, AReturnPressedBeforeTheEntryStepEndsOnTheMenu) {
  load();
  press("Level3");
  advance(session, 1);
  press("Level3toMain");
  advance(session, 1);
  // The entry step falls due at 2 seconds and still shows the level, although the return was
  // pressed at 1; the return step follows at 3 and has the last word.
  EXPECT_TRUE(active("level3"));
  EXPECT_EQ(camera(), camera_of(3));
  advance(session, 1);
  EXPECT_FALSE(active("level3"));
  EXPECT_TRUE(active("level0"));
  EXPECT_EQ(camera(), kMenuCamera);
}

TEST_F(MainMenuTest, AReturnWithTheBallOutAndNoCanvasStillReturns) {
  load();
  get("ball").set_active(false);
  // Level 7 was never entered, so its Canvas is not showing when the press would hide it. Hiding
  // level0 afterwards proves that the return step still runs.
  press("Level7toMain");
  get("level0").set_active(false);
  advance(session, 2);
  EXPECT_TRUE(active("level0"));
  EXPECT_EQ(camera(), kMenuCamera);
}

}  // namespace
}  // namespace kb
