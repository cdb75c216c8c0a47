/*
 * Checks how a skin choice reaches the ball, its menu button, the select screen and the store. A
 * generated scene gives the script objects for its fields, and the first frame makes it read
 * BallData and apply that skin. Picks then go through the script's registered methods, which
 * change the display and write the number back. Stored values therefore have to be in place before
 * the first frame.
 */
#include "game/ball/ball_skin.hpp"

#include <gtest/gtest.h>

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/headless/session.hpp"
#include "platform/store/store.hpp"
#include "platform/ui/ui.hpp"

namespace kb {
namespace {

// The field prefixes of the eight skins, in skin order 1 to 8.
const std::array<std::string, 8> kSkinFields{"man",       "women",      "kid",       "oldman",
                                             "beachball", "shieldball", "worldball", "bladeball"};

// Skins count from 1, so the index is skin - 1. The first four fields take a "ball" suffix and the
// rest are used as they are: skin 3 gives "kidball", skin 6 "shieldball".
std::string sprite_field(int skin) {
  const std::string& p = kSkinFields[static_cast<std::size_t>(skin - 1)];
  return skin <= 4 ? p + "ball" : p;
}

// The ball, the ball button, and a select button and a marker per skin, each on its own
// object named after its field.
Session& load_select_screen(Session& s) {
  nlohmann::json objects = nlohmann::json::array(
      {{{"id", "ball"}, {"name", "Ball"}}, {{"id", "button"}, {"name", "BallButton"}}});
  nlohmann::json script = {
      {"class", "BallSpriteScript"}, {"ball", "ball"}, {"BallButton", "button"}};
  for (int skin = 1; skin <= 8; ++skin) {
    const std::string& p = kSkinFields[static_cast<std::size_t>(skin - 1)];
    for (const std::string& field : {p + "Select", p + "Selected"}) {
      // Ids equal field names, so the script's references resolve by the same string. Buttons
      // start active and markers inactive, which is the state expect_scene_look later looks for.
      objects.push_back({{"id", field}, {"name", field}, {"active", field == p + "Select"}});
      script[field] = field;
    }
    script[sprite_field(skin)] = "sprite-" + std::to_string(skin);
  }
  objects.push_back({{"name", "SelectScreen"}, {"components", {script}}});
  s.load_json(nlohmann::json{{"objects", objects}}.dump());
  // The displays are added before any frame runs, since the script's start may already write to
  // them. "scene-look" matches no "sprite-N", so an untouched sprite can be told from an applied
  // one.
  for (const char* shows : {"Ball", "BallButton"})
    s.object(shows)->add<SpriteDisplay>().sprite = "scene-look";
  return s;
}

std::string sprite_of(Session& s, const std::string& name) {
  return s.object(name)->get<SpriteDisplay>()->sprite;
}

// Skin `skin` is applied: both sprites, its marker alone shown, its button alone hidden.
void expect_skin(Session& s, int skin) {
  EXPECT_EQ(sprite_of(s, "Ball"), "sprite-" + std::to_string(skin));
  EXPECT_EQ(sprite_of(s, "BallButton"), "sprite-" + std::to_string(skin));
  // All eight are checked, so a marker left on or a button left hidden by an earlier skin fails
  // here too.
  for (int other = 1; other <= 8; ++other) {
    const std::string& p = kSkinFields[static_cast<std::size_t>(other - 1)];
    EXPECT_EQ(s.object(p + "Selected")->active_self(), other == skin) << p;
    EXPECT_EQ(s.object(p + "Select")->active_self(), other != skin) << p;
  }
}

// The scene's own look: sprites untouched, no marker, every select button shown.
void expect_scene_look(Session& s) {
  EXPECT_EQ(sprite_of(s, "Ball"), "scene-look");
  for (const std::string& p : kSkinFields) {
    EXPECT_FALSE(s.object(p + "Selected")->active_self()) << p;
    EXPECT_TRUE(s.object(p + "Select")->active_self()) << p;
  }
}

Store& store_of(Session& s) {
  return s.scene().service<Store>();
}

// An empty stored means BallData is never written, which is a different case from a stored number
// that names no skin.
struct RestoreCase {
  std::optional<int> stored;
  int applied;  // 0: the scene's own look stays
};

class SkinRestore : public ::testing::TestWithParam<RestoreCase> {};

TEST_P(SkinRestore, StartAppliesTheStoredSkin) {
  Session s;
  if (GetParam().stored) store_of(s).write_int("BallData", *GetParam().stored);
  load_select_screen(s).run(1);
  if (GetParam().applied)
    expect_skin(s, GetParam().applied);
  else
    expect_scene_look(s);
  // The script keeps the stored number even when it applies no skin: 9 leaves the scene's look but
  // current is still 9. With nothing stored it is 0.
  EXPECT_EQ(s.object("SelectScreen")->get<BallSkins>()->current, GetParam().stored.value_or(0));
  // Restoring does not write: an out-of-range 9 stays in the store, and an empty store gains no
  // key.
  const auto& values = store_of(s).values();
  if (GetParam().stored)
    EXPECT_EQ(values.at("BallData"), *GetParam().stored);
  else
    EXPECT_TRUE(values.empty());
}

// 1 and 8 are the ends of the range and 9 is the first number past it.
INSTANTIATE_TEST_SUITE_P(Stored, SkinRestore,
                         ::testing::Values(RestoreCase{std::nullopt, 0}, RestoreCase{6, 6},
                                           RestoreCase{9, 0}, RestoreCase{1, 1},
                                           RestoreCase{8, 8}));

// The second pick matters: going from 6 to 3 must also take down the marker of 6 and bring its
// button back.
TEST(BallSkin, PickingASkinShowsAndStoresIt) {
  Session s;
  load_select_screen(s).run(1);
  auto& script = *s.object("SelectScreen")->get<BallSkins>();
  const auto& methods = registry_of(s.scene()).of(script).methods;
  methods.at("ShieldSelect")(script);
  expect_skin(s, 6);
  EXPECT_EQ(store_of(s).values().at("BallData"), 6);
  methods.at("KidSelect")(script);
  expect_skin(s, 3);
  EXPECT_EQ(store_of(s).values().at("BallData"), 3);
}

}  // namespace
}  // namespace kb
