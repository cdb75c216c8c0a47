/*
 * Checks the JSON text that kb::page_state builds from a session and a view of the window. Each
 * test loads a small scene into its own session and looks up values in the parsed state. The
 * session supplies the ball, axes, active objects and saved values; the view supplies the frame
 * number, window size and control rectangles.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/web/state.hpp"
#include "platform/store/store.hpp"

namespace {

using nlohmann::json;

// Ball is active but a child of Top, and the expected "active" list leaves it out; Level7 is left
// out because it is inactive.
const char* kScene = R"({"objects": [
  {"name": "Top", "children": [{"name": "Ball", "tag": "Ball", "position": [3, -2, 0]}]},
  {"name": "Level7", "active": false},
  {"name": "Play", "components": [{"class": "Button"}]},
  {"name": "Stick"}]})";

json state_of(kb::Session& session, const kb::PageView& view) {
  return json::parse(kb::page_state(session, view));
}

TEST(PageState, ShowsTheBallTheAxesAndTheActiveObjects) {
  kb::Session session;
  session.load_json(kScene);
  session.input().set_axis("Horizontal", 0.5f);
  session.run(1);
  const json s = state_of(session, {12, 1280, 720, {}});
  EXPECT_EQ(s["frame"], 12);
  EXPECT_EQ(s["paused"], false);
  EXPECT_EQ(s["ball"]["x"], 3);
  EXPECT_EQ(s["ball"]["y"], -2);
  EXPECT_EQ(s["axes"]["Horizontal"], 0.5);
  EXPECT_EQ(s["active"], json({"Top", "Play", "Stick"}));
}

TEST(PageState, AKnockedOutBallIsNull) {
  kb::Session session;
  session.load_json(kScene);
  session.object("Ball")->set_active(false);
  EXPECT_TRUE(state_of(session, {})["ball"].is_null());
}

TEST(PageState, ControlsOnTheScreenAreGivenInPartsOfTheWindowInTheirOrder) {
  kb::Session session;
  session.load_json(kScene);
  // Only the first two entries survive: the third has no object, the fourth starts exactly at the
  // right edge (x = 1000), and the last ends exactly at 0,0.
  const kb::PageView view{1,
                          1000,
                          500,
                          {{session.object("Play"), {100, 250, 200, 50}},
                           {session.object("Stick"), {0, 0, 500, 500}},
                           {nullptr, {0, 0, 1, 1}},
                           {session.object("Play"), {1000, 0, 10, 10}},
                           {session.object("Play"), {-10, -10, 10, 10}}}};
  const json controls = state_of(session, view)["controls"];
  ASSERT_EQ(controls.size(), 2u);
  EXPECT_EQ(controls[0]["name"], "Play");
  EXPECT_EQ(controls[0]["kind"], "button");
  // Parts of the window: 100/1000, 250/500, 200/1000 and 50/500.
  EXPECT_FLOAT_EQ(controls[0]["x"].get<float>(), 0.1f);
  EXPECT_FLOAT_EQ(controls[0]["y"].get<float>(), 0.5f);
  EXPECT_FLOAT_EQ(controls[0]["w"].get<float>(), 0.2f);
  EXPECT_FLOAT_EQ(controls[0]["h"].get<float>(), 0.1f);
  EXPECT_EQ(controls[1]["kind"], "stick");
  // A window of no size gives no controls, so nothing is divided by zero.
  EXPECT_TRUE(state_of(session, {1, 0, 0, view.controls})["controls"].empty());
}

TEST(PageState, SavedValuesShowMinusOneUntilWritten) {
  kb::Session session;
  session.load_json(kScene);
  session.scene().service<kb::Store>().write_int("FirstAnim", 2);
  const json saved = state_of(session, {})["saved"];
  EXPECT_EQ(saved["FirstAnim"], 2);
  EXPECT_EQ(saved["SaveData"], -1);
  // Pins the number of saved keys, unwritten ones included, so adding a key to the state means
  // changing this count.
  EXPECT_EQ(saved.size(), 7u);
}

// Names and texts go into the state as they are, whatever they hold.
TEST(PageState, NamesWithQuotesAndControlCharactersReadBack) {
  kb::Session session;
  session.load_json(R"({"objects": [{"name": "say \"hi\"\\\n\u0001 ü"}]})");
  EXPECT_EQ(state_of(session, {})["active"], json({"say \"hi\"\\\n\x01 ü"}));
}

}  // namespace
