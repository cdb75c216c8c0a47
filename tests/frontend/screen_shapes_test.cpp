#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/controls/controls.hpp"
#include "app/headless/level_run.hpp"
#include "app/headless/paths.hpp"
#include "app/headless/session.hpp"
#include "app/render/scene_renderer.hpp"
#include "app/render/target.hpp"
#include "app/window/pause.hpp"
#include "platform/store/store.hpp"

namespace kb {
namespace {

// A screen shape, with the safe-area insets a phone of that shape may have.
struct Shape {
  const char* name;
  Screen screen;
};

void PrintTo(const Shape& shape, std::ostream* out) {
  *out << shape.name;
}

const Shape kShapes[] = {
    {"tablet_4x3", {1024, 768}},
    {"desktop_16x9", {1280, 720}},
    {"phone_19_5x9", {1560, 720, 40, 0, 40, 16}},
    {"phone_21x9", {1680, 720, 48, 0, 48, 20}},
};

// The pause panel over a level, with every entry it can have (Save session while recording).
void open_full_pause_panel(PausePanel& panel) {
  panel.offer_session_save([] {});
  panel.open();
}

// The menu screens in the order a player reaches them from the main menu.
void through_the_menus(const std::function<void(const char*)>& press,
                       const std::function<void(const char*)>& check) {
  check("main menu");
  press("BallButton");
  check("ball select");
  press("Back");
  press("Play");
  check("season 1 map");
  press("ToSeason2");
  check("season 2 map");
}

// Every screen of the game drawn at one shape, as a player reaches it, by button presses.
class ScreenShapes : public ::testing::TestWithParam<Shape> {
 protected:
  // A first run shows the intro at the first press of Play.
  void start(bool first_run) {
    session.load(KB_SOURCE_DIR "/content/scene.json");
    if (!first_run) session.scene().service<Store>().write_int("FirstAnim", 2);
    session.run(2);
    screen = GetParam().screen;
    // The largest the window lets the level's controls grow: 30% of the screen's height.
    sizing.min_px = screen.height * 0.3f;
    controls.set_geometry(screen, screen.width, screen.height);
    controls.set_sizing(sizing);
  }

  void press(const char* name) {
    GameObject* o = session.scene().find_with_name(name);
    ASSERT_TRUE(o && o->get<Button>() && o->get<Button>()->press()) << name;
    session.run(60);
  }

  std::unique_ptr<SoftwareTarget> render() {
    auto target = std::make_unique<SoftwareTarget>(static_cast<int>(screen.width),
                                                   static_cast<int>(screen.height));
    Font font(target->renderer(), find_font());
    SceneRenderer renderer(target->renderer(), &font);
    renderer.set_sizing(sizing);
    renderer.set_insets(screen);
    renderer.draw(session.scene(), 0);
    SDL_RenderFlush(target->renderer());
    return target;
  }

  // A bar is an edge column or row that is black from end to end.
  static bool black_line(const SoftwareTarget& t, int x0, int y0, int dx, int dy, int n) {
    for (int i = 0; i < n; ++i)
      if ((t.pixel(x0 + i * dx, y0 + i * dy) & 0xFFFFFF) != 0) return false;
    return true;
  }

  void check(const std::string& what, bool with_buttons = true) {
    SCOPED_TRACE(std::string(GetParam().name) + ", " + what);
    const auto target = render();
    // KB_SCREENS_DIR=DIR keeps every screen drawn, as DIR/SHAPE-SCREEN.png.
    if (const char* dir = std::getenv("KB_SCREENS_DIR")) {
      std::string file = std::string(GetParam().name) + "-" + what + ".png";
      std::replace(file.begin(), file.end(), ' ', '_');
      if (const auto error = target->write_png(std::filesystem::path(dir) / file))
        ADD_FAILURE() << *error;
    }
    const int w = static_cast<int>(screen.width), h = static_cast<int>(screen.height);
    EXPECT_FALSE(black_line(*target, 0, 0, 0, 1, h)) << "a bar on the left";
    EXPECT_FALSE(black_line(*target, w - 1, 0, 0, 1, h)) << "a bar on the right";
    EXPECT_FALSE(black_line(*target, 0, 0, 1, 0, w)) << "a bar at the top";
    EXPECT_FALSE(black_line(*target, 0, h - 1, 1, 0, w)) << "a bar at the bottom";
    const ScreenRect safe = screen.safe();
    const std::vector<Touchable> found = controls.touchables(session.scene());
    EXPECT_EQ(found.empty(), !with_buttons);
    for (const Touchable& t : found) {
      const ScreenRect& r = t.drawn;
      const bool inside = r.x >= safe.x - 0.5f && r.y >= safe.y - 0.5f &&
                          r.x + r.width <= safe.x + safe.width + 0.5f &&
                          r.y + r.height <= safe.y + safe.height + 0.5f;
      EXPECT_TRUE(inside) << t.object->name() << " at " << r.x << ", " << r.y << " size " << r.width
                          << " x " << r.height;
    }
  }

  Session session;
  Screen screen;
  ControlSizing sizing;
  Controls controls{session.player_input()};
};

TEST_P(ScreenShapes, EveryScreenFillsItAndKeepsItsButtonsInTheSafeArea) {
  start(false);
  through_the_menus([this](const char* name) { press(name); },
                    [this](const char* what) { check(what); });
  const LevelRunResult done =
      run_level(session, 1, Replay::load(KB_SOURCE_DIR "/content/replays/level01.replay"));
  ASSERT_EQ(done.outcome, LevelRunResult::Outcome::Complete);
  session.run(90);
  check("level complete");
  run_level(
      session, 2, [](int) { return InputFrame{}; }, 120);
  check("level 2");
  PausePanel panel(session);
  open_full_pause_panel(panel);
  check("pause");
  panel.resume();
  ASSERT_EQ(run_level(
                session, 3, [](int) { return InputFrame{}; }, 60 * 60)
                .outcome,
            LevelRunResult::Outcome::Failed);
  session.run(150);
  check("try again");
}

TEST_P(ScreenShapes, TheFirstRunIntroFillsIt) {
  start(true);
  press("Play");
  session.run(9 * 60);
  check("intro", false);
}

// On the smallest phone the game supports, 640x360 CSS pixels, every button a finger can press
// is at least 44 of them across (about 7 mm), with the controls at their smallest.
TEST(SmallestPhone, EveryButtonIsAtLeast44PixelsAcross) {
  Session session;
  session.load(KB_SOURCE_DIR "/content/scene.json");
  session.scene().service<Store>().write_int("FirstAnim", 2);
  session.run(2);
  Controls controls{session.player_input()};
  controls.set_geometry({640, 360}, 640, 360);
  const auto check = [&](const char* what) {
    const std::vector<Touchable> found = controls.touchables(session.scene());
    EXPECT_FALSE(found.empty()) << what << ": no button to press";
    for (const Touchable& t : found)
      EXPECT_TRUE(t.drawn.width >= 44 && t.drawn.height >= 44)
          << what << ": " << t.object->name() << " is " << t.drawn.width << " x " << t.drawn.height;
  };
  const auto press = [&](const char* name) {
    session.scene().find_with_name(name)->get<Button>()->press();
    session.run(60);
  };
  through_the_menus(press, check);
  run_level(
      session, 2, [](int) { return InputFrame{}; }, 60);
  check("level 2");
  PausePanel panel(session);
  open_full_pause_panel(panel);
  check("pause");
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes, ::testing::ValuesIn(kShapes),
                         [](const auto& shape) { return std::string(shape.param.name); });

}  // namespace
}  // namespace kb
