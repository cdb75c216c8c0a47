#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/headless/level_run.hpp"
#include "app/headless/paths.hpp"
#include "app/headless/session.hpp"
#include "app/render/scene_renderer.hpp"
#include "app/render/target.hpp"
#include "app/window/pause.hpp"
#include "platform/store/store.hpp"

namespace kb {
namespace {

constexpr int kW = 1280, kH = 720;

// WCAG's relative luminance of an sRGB colour.
float luminance(float r, float g, float b) {
  const auto lin = [](float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * lin(r) + 0.7152f * lin(g) + 0.0722f * lin(b);
}

float luminance(Uint32 abgr) {
  return luminance(static_cast<float>(abgr & 0xFF) / 255,
                   static_cast<float>((abgr >> 8) & 0xFF) / 255,
                   static_cast<float>((abgr >> 16) & 0xFF) / 255);
}

float ratio(float a, float b) {
  return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

float median(std::vector<float> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// Each label on the game's screens, measured as drawn: the pixels of its own colour against
// what lies behind them with the label hidden, or against the outline or shadow drawn with it
// (the pixels the label changed that are not of its colour). The better of the two must reach
// 4.5:1.
class Contrast : public ::testing::Test {
 protected:
  // A first run shows the intro at the first press of Play.
  void start(bool first_run) {
    session.load(KB_SOURCE_DIR "/content/scene.json");
    if (!first_run) session.scene().service<Store>().write_int("FirstAnim", 2);
    session.run(2);
  }

  // Whether the label may be on the screen: under a canvas, or in the world near the view.
  bool maybe_in_view(const GameObject& o) {
    if (under_canvas(o)) return true;
    const auto view = world_view(session.scene(), {kW, kH});
    if (!view) return false;
    const Vec3 p = o.transform().position();
    const SDL_FPoint s = view->to_screen({p.x, p.y});
    const float margin = static_cast<float>(kW) / 2;
    return s.x > -margin && s.x < kW + margin && s.y > -margin && s.y < kH + margin;
  }

  std::unique_ptr<SoftwareTarget> render() {
    auto target = std::make_unique<SoftwareTarget>(kW, kH);
    Font font(target->renderer(), find_font());
    SceneRenderer(target->renderer(), &font).draw(session.scene(), 0);
    SDL_RenderFlush(target->renderer());
    return target;
  }

  // Returns how many labels were measured (seen on the screen).
  int check_labels(const std::string& screen) {
    SCOPED_TRACE(screen);
    const auto with = render();
    int measured = 0;
    for (const auto& o : session.scene().objects()) {
      TextLabel* label = o->get<TextLabel>();
      if (!label || !o->active_in_scene() || label->text.empty() || label->color.a < 0.99f ||
          !maybe_in_view(*o))
        continue;
      const Color kept = label->color;
      label->color.a = 0;
      const auto without = render();
      label->color = kept;
      std::vector<float> behind, around;
      const auto near_colour = [&](Uint32 p) {
        const auto at = [&](int shift, float c) {
          return std::abs(static_cast<float>((p >> shift) & 0xFF) - c * 255);
        };
        return at(0, kept.r) + at(8, kept.g) + at(16, kept.b) < 60;
      };
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const Uint32 a = with->pixel(x, y), b = without->pixel(x, y);
          if (a == b) continue;
          if (near_colour(a))
            behind.push_back(luminance(b));
          else
            around.push_back(luminance(a));
        }
      if (behind.empty() && around.empty()) continue;  // out of view or covered
      ++measured;
      const float text = luminance(kept.r, kept.g, kept.b);
      const float best = std::max(ratio(text, median(behind)), ratio(text, median(around)));
      EXPECT_GE(best, 4.5f) << '"' << label->text << "\" (" << o->name() << ")";
    }
    return measured;
  }

  void press(const char* name) {
    GameObject* o = session.scene().find_with_name(name);
    ASSERT_TRUE(o && o->get<Button>() && o->get<Button>()->press()) << name;
    session.run(60);
  }

  Session session;
};

TEST_F(Contrast, TheIntroCaptionsReadOverTheirClouds) {
  start(true);
  press("Play");
  int measured = 0;
  for (int second = 1; second < 23; second += 3) {
    measured += check_labels("intro at " + std::to_string(second) + " s");
    session.run(3 * 60);
  }
  EXPECT_GE(measured, 5);
}

TEST_F(Contrast, EveryMenuLabelReads) {
  start(false);
  EXPECT_GT(check_labels("main menu"), 0);
  press("BallButton");
  EXPECT_GT(check_labels("ball select"), 0);
  press("Back");
  press("Play");
  EXPECT_GT(check_labels("season 1 map"), 0);
  press("ToSeason2");
  EXPECT_GT(check_labels("season 2 map"), 0);
}

TEST_F(Contrast, TheLevelsLabelsRead) {
  start(false);
  ASSERT_EQ(
      run_level(session, 1, Replay::load(KB_SOURCE_DIR "/content/replays/level01.replay")).outcome,
      LevelRunResult::Outcome::Complete);
  session.run(90);
  EXPECT_GT(check_labels("level complete"), 0);
  run_level(
      session, 3, [](int) { return InputFrame{}; }, 60);
  EXPECT_GT(check_labels("level 3"), 0);
  PausePanel panel(session);
  panel.offer_session_save([] {});
  panel.open();
  EXPECT_GT(check_labels("pause"), 5);
  panel.resume();
  const LevelRunResult out = run_level(
      session, 3, [](int) { return InputFrame{}; }, 60 * 60);
  ASSERT_EQ(out.outcome, LevelRunResult::Outcome::Failed);
  session.run(150);
  EXPECT_GT(check_labels("try again"), 0);
}

}  // namespace
}  // namespace kb
