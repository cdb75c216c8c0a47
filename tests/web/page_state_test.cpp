/*
 * Checks the JSON that page_state gives for a session: the frame, the ball, the active objects,
 * the elements on screen and the saved values. Each test loads a scene, may change it, and parses
 * the result through state_of. Screen rectangles are fractions of the window.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/web/state.hpp"
#include "platform/store/store.hpp"

namespace {

using nlohmann::json;

// A ball, a hidden level, and a screen canvas whose play button fills the lower-left quarter
// of the reference screen (a 1280x720 window shows it without bars).
const char* kScene = R"({"objects": [
  {"name": "Top", "children": [{"name": "Ball", "tag": "Ball", "position": [3, -2, 0]}]},
  {"name": "Level7", "active": false},
  {"name": "Menu", "components": [{"class": "ScreenCanvas"}], "children": [
    {"name": "Play", "components": [{"class": "Button"},
      {"class": "RectPlacement", "anchor": [0.25, 0.25], "size": [640, 360]}]},
    {"name": "Title", "components": [{"class": "RectPlacement", "anchor": [0.5, 1],
      "offset": [0, -50], "size": [200, 100]}]}]}]})";

// The view holds the frame number, then the window's width and height.
json state_of(kb::Session& session, kb::PageView view = {12, 1280, 720}) {
  return json::parse(kb::page_state(session, view));
}

TEST(PageState, ShowsTheBallTheActiveObjectsAndTheScreen) {
  kb::Session session;
  session.load_json(kScene);
  session.run(1);
  const json s = state_of(session);
  EXPECT_EQ(s["frame"], 12);
  EXPECT_EQ(s["paused"], false);
  EXPECT_EQ(s["ball"]["x"], 3);
  EXPECT_EQ(s["ball"]["y"], -2);
  // Only active top-level objects are listed: Ball and Play are children, and Level7 is inactive.
  EXPECT_EQ(s["active"], json({"Top", "Menu"}));
  ASSERT_EQ(s["screen"].size(), 2u);
  const json& play = s["screen"][0];
  EXPECT_EQ(play["name"], "Play");
  EXPECT_EQ(play["button"], true);
  // The button is centred at 0.25 * 1280 = 320 and is 640 wide, so its left edge is at 0.
  EXPECT_FLOAT_EQ(play["x"].get<float>(), 0);
  EXPECT_FLOAT_EQ(play["y"].get<float>(), 0.5f);  // y down: the lower half
  EXPECT_FLOAT_EQ(play["w"].get<float>(), 0.5f);
  EXPECT_FLOAT_EQ(play["h"].get<float>(), 0.5f);
  EXPECT_EQ(s["screen"][1]["button"], false);
}

TEST(PageState, AKnockedOutBallIsNullAndHiddenElementsAreLeftOut) {
  kb::Session session;
  session.load_json(kScene);
  session.object("Ball")->set_active(false);
  session.object("Play")->set_active(false);
  session.run(1);
  const json s = state_of(session);
  EXPECT_TRUE(s["ball"].is_null());
  // Stops the test here if the count is wrong, since the next line indexes the list.
  ASSERT_EQ(s["screen"].size(), 1u);
  EXPECT_EQ(s["screen"][0]["name"], "Title");
}

TEST(PageState, AWindowWithNoSizeYetHasNoScreen) {
  kb::Session session;
  session.load_json(kScene);
  // Fractions of a window of size zero would have no value, so the list is empty.
  EXPECT_TRUE(state_of(session, {0, 0, 0})["screen"].empty());
}

TEST(PageState, SavedValuesShowMinusOneUntilWritten) {
  kb::Session session;
  session.load_json(kScene);
  session.scene().service<kb::Store>().write_int("FirstAnim", 2);
  const json saved = state_of(session)["saved"];
  EXPECT_EQ(saved["FirstAnim"], 2);
  EXPECT_EQ(saved["SaveData"], -1);
  // Unwritten keys are listed too, and saved is const, so the lookups above cannot add to the
  // seven.
  EXPECT_EQ(saved.size(), 7u);
}

}  // namespace
