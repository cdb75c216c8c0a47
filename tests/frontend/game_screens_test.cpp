/*
 * Runs the real game content without a window, presses its buttons by name and checks the drawn
 * pictures by counting colours and comparing patches. No reference images are needed: a screen has
 * to be rich in colours, and a patch has to change when the game's state does. After a press the
 * session has to run on before the next picture, so that the view can move.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "app/headless/level_run.hpp"
#include "app/headless/paths.hpp"
#include "app/headless/session.hpp"
#include "app/render/scene_renderer.hpp"
#include "app/render/target.hpp"
#include "platform/ui/ui.hpp"

namespace kb {
namespace {

// The game's own screens, drawn headless as a player would see them.
class GameScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    session.load(KB_SOURCE_DIR "/content/scene.json");
    session.run(2);
  }

  std::unique_ptr<SoftwareTarget> render() {
    auto target = std::make_unique<SoftwareTarget>(1280, 720);
    Font font(target->renderer(), find_font());
    SceneRenderer(target->renderer(), &font).draw(session.scene(), 0);
    SDL_RenderFlush(target->renderer());
    return target;
  }

  static std::size_t colours(const SoftwareTarget& t) {
    std::set<Uint32> seen;
    // Every third pixel each way is enough for a count: 427 by 240 samples instead of 921,600
    // pixels.
    for (int y = 0; y < 720; y += 3)
      for (int x = 0; x < 1280; x += 3) seen.insert(t.pixel(x, y));
    return seen.size();
  }

  // The square is 2 * half pixels wide and is not clipped, so the centre has to lie at least half
  // a side from each edge.
  static std::vector<Uint32> patch(const SoftwareTarget& t, int cx, int cy, int half) {
    std::vector<Uint32> out;
    for (int y = cy - half; y < cy + half; ++y)
      for (int x = cx - half; x < cx + half; ++x) out.push_back(t.pixel(x, y));
    return out;
  }

  void press(const char* name) {
    GameObject* o = session.scene().find_with_name(name);
    // The press itself happens inside the assertion. A failure leaves only this helper, and the
    // calling test goes on.
    ASSERT_TRUE(o && o->get<Button>() && o->get<Button>()->press()) << name;
  }

  Session session;
};

// The menu's ball button sits at (-5.5, -1.8): 65.45 pixels a unit with the camera at 0, 0.
constexpr int kBallButtonX = 280, kBallButtonY = 478;

TEST_F(GameScreens, TheMainMenuShowsTheChosenSkin) {
  const auto man = render();
  EXPECT_GT(colours(*man), 300u);
  press("BallButton");
  session.run(60);
  const auto select = render();
  EXPECT_GT(colours(*select), 300u);
  // The middle 400 by 400 pixels have to change, which shows that the view really moved to the
  // other screen.
  EXPECT_NE(patch(*select, 640, 360, 200), patch(*man, 640, 360, 200));
  press("kidSelect");
  press("Back");
  session.run(60);
  const auto kid = render();
  // The button's place follows from its position: 5.5 * 65.45 is 360 pixels left of 640, and 1.8 *
  // 65.45 is 118 below 360.
  EXPECT_NE(patch(*kid, kBallButtonX, kBallButtonY, 40),
            patch(*man, kBallButtonX, kBallButtonY, 40));
}

TEST_F(GameScreens, ALevelIsDrawnWithItsControls) {
  run_level(
      session, 3,
      [](int) {
        return InputFrame{1, 0, {}};
      },
      150);
  const auto level = render();
  EXPECT_GT(colours(*level), 300u);
  // The stick, bottom left, and the jump button, bottom right, stand out of the backdrop.
  const auto stick = patch(*level, 190, 530, 30);
  const auto jump = patch(*level, 1130, 550, 30);
  // Each patch holds 3600 pixels; an even backdrop would give few colours, so more than five mean
  // that a control is drawn there.
  EXPECT_GT(std::set<Uint32>(stick.begin(), stick.end()).size(), 5u);
  EXPECT_GT(std::set<Uint32>(jump.begin(), jump.end()).size(), 5u);
}

}  // namespace
}  // namespace kb
