/*
 * Checks how interface components load from JSON, how a button runs its targets, where an element
 * lands in a window and which button a point hits. The tests load small scenes into a fresh
 * Session, and the button tests read the calls back from Probe's shared log. Expected rectangles
 * are in window pixels, with x and y at the top left corner and y down, while anchors and offsets
 * in the JSON count up from the bottom left.
 */
#include "platform/ui/ui.hpp"

#include <gtest/gtest.h>

#include "app/headless/camera.hpp"
#include "tests/support/names.hpp"
#include "tests/support/probe.hpp"

namespace kb {
namespace {

using test::Probe;

class ButtonTest : public ::testing::Test {
 protected:
  // The log is static and outlives a test, so it is emptied here, before the test body loads its
  // scene; otherwise entries of an earlier test would be counted.
  void SetUp() override { Probe::log().clear(); }
  // The options register Probe, so the scenes can name it as a component class.
  Session session{test::probe_options()};
};

TEST_F(ButtonTest, RunsItsTargetsInOrderOnlyWhileActiveInTheScene) {
  // The targets run in list order: two logs its Ping although inactive, one hides itself, then one
  // still logs its Ping.
  session.load_json(R"({"objects": [
    {"id": "one", "name": "one", "components": [{"class": "Probe", "label": "one"}]},
    {"id": "two", "name": "two", "active": false,
     "components": [{"class": "Probe", "label": "two"}]},
    {"name": "panel", "children": [{"name": "b", "components": [{"class": "Button", "targets": [
      {"object": "two", "method": "Ping"}, {"object": "one", "method": "Hide"},
      {"object": "one", "method": "Ping"}]}]}]}]})");
  Button& button = *session.object("b")->get<Button>();
  // A target on an inactive object is still called, and one that hides its object does not
  // stop the targets after it.
  EXPECT_TRUE(button.press());
  EXPECT_EQ(test::entries("Ping"), (std::vector<std::string>{"Ping:two", "Ping:one"}));
  // The button's own object stays active here; hiding its parent is enough to make press() return
  // false and call nothing, so the count stays at 2.
  session.object("panel")->set_active(false);
  EXPECT_FALSE(button.press());
  EXPECT_EQ(test::entries("Ping").size(), 2u);
}

TEST_F(ButtonTest, AClonedButtonCallsTheClonesOwnObjects) {
  session.load_json(R"({"prefabs": {"Card": {"children": [
    {"id": "face", "name": "face", "components": [{"class": "Probe", "label": "template"}]},
    {"name": "b", "components": [{"class": "Button",
                                  "targets": [{"object": "face", "method": "Ping"}]}]}]}}})");
  // The target refers to "face" by its id inside the prefab, and instantiating must point it at
  // the copy's own face. Relabelling only the copy tells the two apart: a reference left on the
  // prefab would log "Ping:template".
  GameObject& card = session.scene().instantiate(*session.scene().find_template("Card"), {}, 0);
  card.find_child("face")->get<Probe>()->label = "clone";
  card.find_child("b")->get<Button>()->press();
  EXPECT_EQ(test::entries("Ping"), (std::vector<std::string>{"Ping:clone"}));
}

TEST(UiFields, ComeFromContentInSnakeCase) {
  Session session;
  session.load_json(R"({"objects": [
    {"name": "cam", "components": [{"class": "Camera", "half_height": 7,
                                    "background": "#336699"}]},
    {"name": "s", "components": [{"class": "SpriteDisplay", "sprite": "ball", "size": [2, 3],
                                  "order": 4, "tint": [1, 0.5, 0]}]},
    {"name": "t", "components": [{"class": "TextLabel", "text": "3", "font_size": 40,
                                  "align": "right", "color": "#00FF0080"}]},
    {"name": "c", "components": [{"class": "ScreenCanvas", "order": 2},
                                 {"class": "RectPlacement", "anchor": [0, 1],
                                  "offset": [10, -10], "size": [50, 60]}]}]})");
  const Camera& cam = *session.object("cam")->get<Camera>();
  EXPECT_EQ(cam.half_height, 7);
  // Each pair of hex digits is divided by 255: 33 is 51 / 255 = 0.2, 66 is 0.4 and 99 is 0.6.
  // Without a fourth pair, alpha is 1.
  EXPECT_EQ(cam.background, (Color{0.2f, 0.4f, 0.6f, 1}));
  const SpriteDisplay& s = *session.object("s")->get<SpriteDisplay>();
  EXPECT_EQ(s.sprite, "ball");
  EXPECT_EQ(s.size, (Vec2{2, 3}));
  EXPECT_EQ(s.order, 4);
  // A list of three numbers also gets alpha 1.
  EXPECT_EQ(s.tint, (Color{1, 0.5f, 0, 1}));
  const TextLabel& t = *session.object("t")->get<TextLabel>();
  EXPECT_EQ(t.text, "3");
  EXPECT_EQ(t.font_size, 40);
  EXPECT_EQ(t.align, TextLabel::Align::Right);
  EXPECT_EQ(t.color, (Color{0, 1, 0, 128 / 255.0f}));
  EXPECT_EQ(session.object("c")->get<ScreenCanvas>()->order, 2);
  EXPECT_EQ(session.object("c")->get<RectPlacement>()->offset, (Vec2{10, -10}));
}

// One row of the error table: what becomes the test's name, component is the JSON put into object
// 'w', and message is text that the error must contain.
struct BadUi {
  const char* what;
  const char* component;
  const char* message;
};

class UiErrorTest : public ::testing::TestWithParam<BadUi> {};

TEST_P(UiErrorTest, StopsTheLoadNamingFileObjectAndField) {
  Session session{test::probe_options()};
  // References go by id and messages by name, so the first object has both, "m" and "menu", to
  // show which one an error prints.
  const std::string json =
      std::string(R"({"objects": [{"id": "m", "name": "menu", "components": [{"class": "Probe"}]},
                                  {"name": "w", "components": [)") +
      GetParam().component + "]}]}";
  try {
    session.load_json(json, "ui.json");
    // Reached only when the load throws nothing; an exception of another type is not caught below
    // and fails the test too.
    FAIL() << "loaded without an error";
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    // Finding the text at position 0 makes it a prefix check: the error opens with the file name
    // passed to load_json and blames 'w', which holds the bad field, even when the reason mentions
    // 'menu'.
    EXPECT_EQ(std::string(e.what()).rfind("ui.json: object 'w'", 0), 0u) << e.what();
  }
}

// Test names must be unique within the suite, and test_name turns spaces and punctuation into
// underscores, so descriptions of new rows must differ in more than those.
INSTANTIATE_TEST_SUITE_P(
    Table, UiErrorTest,
    ::testing::Values(
        BadUi{"unknown button method",
              R"({"class": "Button", "targets": [{"object": "m", "method": "Level3"}]})",
              "field 'targets': no script on 'menu' has a method 'Level3'"},
        BadUi{"button target without object",
              R"({"class": "Button", "targets": [{"method": "Ping"}]})",
              "field 'targets': each target needs an \"object\" and a \"method\""},
        BadUi{"dangling button target",
              R"({"class": "Button", "targets": [{"object": "x", "method": "Ping"}]})",
              "field 'targets': no object with id 'x'"},
        BadUi{"bad hex colour", R"({"class": "SpriteDisplay", "tint": "#12345"})",
              "field 'tint': expected a colour"},
        BadUi{"short colour list", R"({"class": "TextLabel", "color": [1, 1]})",
              "field 'color': expected a colour"},
        BadUi{"unknown alignment", R"({"class": "TextLabel", "align": "middle"})",
              "field 'align': expected \"left\", \"center\" or \"right\""}),
    [](const auto& param_info) { return test::test_name(param_info.param.what); });

// A canvas with a 200x100 element whose bottom-left corner sits at the reference screen's, and
// a 20x10 child at the top right corner of that element.
const char* kCanvas = R"({"objects": [{"name": "canvas", "components": [{"class": "ScreenCanvas"}],
  "children": [{"name": "panel", "components": [{"class": "RectPlacement", "anchor": [0, 0],
                                                  "offset": [100, 50], "size": [200, 100]}],
    "children": [{"name": "group", "children": [{"name": "dot", "components": [
      {"class": "RectPlacement", "anchor": [1, 1], "size": [20, 10]}]}]}]}]},
  {"name": "world"}]})";

struct Window {
  Screen screen;
  ScreenRect panel, dot;
};

TEST(ScreenRect, FitsTheReferenceScreenAndAnchorsToTheRealEdges) {
  Session session;
  session.load_json(kCanvas);
  // The scale is the smaller of width / 1280 and height / 720, so 1600x360 gives min(1.25, 0.5) =
  // 0.5. The panel's offset places its centre: at 1280x720 it spans 0 to 200 across and its top is
  // 720 - 100 = 620. Insets move the edges but not the scale: the panel keeps its width of 100 and
  // its top becomes 360 - 20 - 50 = 290.
  for (const Window& w : {
           Window{{1280, 720}, {0, 620, 200, 100}, {190, 615, 20, 10}},
           Window{{640, 360}, {0, 310, 100, 50}, {95, 307.5f, 10, 5}},
           // Taller than 16:9: the bottom edge is the window's.
           Window{{1280, 1000}, {0, 900, 200, 100}, {190, 895, 20, 10}},
           // Wider: the left edge is the window's.
           Window{{1600, 360}, {0, 310, 100, 50}, {95, 307.5f, 10, 5}},
           // Insets of 40 on the left and 20 at the bottom keep it off the notch.
           Window{{1600, 360, 40, 0, 0, 20}, {40, 290, 100, 50}, {135, 287.5f, 10, 5}},
       }) {
    // The dot is centred on the panel's top right corner, (200, 620) in the first window, so it
    // starts at 200 - 10 = 190 and 620 - 5 = 615.
    for (auto [name, want] : {std::pair{"panel", w.panel}, std::pair{"dot", w.dot}}) {
      const std::optional<ScreenRect> r = screen_rect(*session.object(name), w.screen);
      ASSERT_TRUE(r) << name;
      const std::string in = std::to_string(w.screen.width) + "x" + std::to_string(w.screen.height);
      EXPECT_FLOAT_EQ(r->x, want.x) << name << " in " << in;
      EXPECT_FLOAT_EQ(r->y, want.y) << name << " in " << in;
      EXPECT_FLOAT_EQ(r->width, want.width) << name;
      EXPECT_FLOAT_EQ(r->height, want.height) << name;
    }
  }
  // An unplaced object takes its parent's rectangle; the local scale scales the size.
  EXPECT_FLOAT_EQ(screen_rect(*session.object("group"), {})->width, 200);
  // Scaling works about the centre: the width doubles to 400 around x = 100, so the left edge
  // moves to 100 - 200 = -100.
  session.object("panel")->transform().set_local_scale({2, 1, 1});
  EXPECT_FLOAT_EQ(screen_rect(*session.object("panel"), {})->x, -100);
  // No canvas stands above this object, so it has no rectangle.
  EXPECT_FALSE(screen_rect(*session.object("world"), {}));
}

TEST(ScreenRect, AStretchedBackdropFillsTheWholeWindowNotchIncluded) {
  Session session;
  session.load_json(R"({"objects": [{"name": "canvas", "components": [{"class": "ScreenCanvas"}],
    "children": [{"name": "cover", "components": [{"class": "RectPlacement", "size": [0, 0],
                                                    "stretch": [1, 1]}]}]}]})");
  // Insets of 44 at both sides and 21 at the bottom would shrink a rectangle kept inside them; the
  // stretched one must ignore them.
  const Screen phone{1688, 780, 44, 0, 44, 21};
  const std::optional<ScreenRect> r = screen_rect(*session.object("cover"), phone);
  ASSERT_TRUE(r);
  EXPECT_FLOAT_EQ(r->x, 0);
  EXPECT_FLOAT_EQ(r->y, 0);
  EXPECT_FLOAT_EQ(r->width, 1688);
  EXPECT_FLOAT_EQ(r->height, 780);
}

TEST(HitTest, FindsTheTopMostActiveButton) {
  Session session;
  // Three full-screen buttons: "under" on a canvas of order 0 loaded last, "back" and "front"
  // siblings on a canvas of order 1.
  session.load_json(R"({"objects": [
    {"name": "top", "components": [{"class": "ScreenCanvas", "order": 1}], "children": [
      {"name": "back", "components": [{"class": "Button"},
        {"class": "RectPlacement", "size": [1280, 720]}]},
      {"name": "front", "components": [{"class": "Button"},
        {"class": "RectPlacement", "anchor": [0, 0], "offset": [50, 50], "size": [100, 100]}]}]},
    {"name": "low", "components": [{"class": "ScreenCanvas"}], "children": [
      {"name": "under", "components": [{"class": "Button"},
        {"class": "RectPlacement", "size": [1280, 720]}]}]}]})");
  auto hit = [&](float x, float y) -> std::string {
    Button* b = hit_test(session.scene(), x, y, {});
    return b ? b->object().name() : "";
  };
  // The front button covers x 0 to 100 and y 620 to 720, so this point lies in all three buttons.
  // The later sibling wins over the earlier one, and the higher canvas order wins over the later
  // load.
  EXPECT_EQ(hit(50, 670), "front");
  EXPECT_EQ(hit(640, 360), "back");
  session.object("front")->set_active(false);
  EXPECT_EQ(hit(50, 670), "back");
  // Hiding the canvas object takes its buttons out of the test, which leaves the lower canvas.
  session.object("top")->set_active(false);
  EXPECT_EQ(hit(50, 670), "under");
  EXPECT_EQ(hit(-5, 300), "");
}

}  // namespace
}  // namespace kb
