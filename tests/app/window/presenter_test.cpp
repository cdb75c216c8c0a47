/*
 * Checks when the presenter draws a new picture and when it leaves the old one standing, and
 * checks the recorded frames that can tell two drawings apart. The fixture steps a session, offers
 * each frame to a presenter with a scripted clock, and compares the target's pixels with a
 * reference drawn separately. The DrawnFrame tests need no renderer: they record canvas calls,
 * then compare, replay, clear and refill the recordings.
 */
#include "app/window/presenter.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/headless/session.hpp"
#include "app/render/drawn_frame.hpp"
#include "app/render/scene_renderer.hpp"
#include "app/render/target.hpp"

namespace kb {
namespace {

// A camera over a wall, and a fire, whose flames flicker with time.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"class": "Camera", "half_height": 5, "background": "#5fb8f0"}]},
  {"name": "Wall", "position": [-3, 0, 0], "components": [{"class": "SpriteDisplay", "sprite": "ground", "size": [4, 1]}]},
  {"name": "Fire", "position": [3, 0, 0], "components": [{"class": "SpriteDisplay", "sprite": "fire", "size": [2, 1]}]}
]})";

constexpr int kWidth = 320, kHeight = 180;

class PresenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session.load_json(kScene);
    session.frame();
  }

  // A presenter whose pictures each cost this many CPU seconds.
  std::unique_ptr<Presenter> presenter(double cost) {
    // Stands in for the CPU clock: successive reads give 0, cost, 0, cost, so a read before a
    // picture and one after it differ by exactly the cost. This relies on reads coming in pairs,
    // since calls runs on across presenters of the same test and an odd read would make the next
    // difference negative. The lambda holds this, so the presenter must not outlive the fixture.
    return std::make_unique<Presenter>(target.renderer(), renderer, [this, cost] {
      return cost * static_cast<double>(calls++ % 2);
    });
  }

  // Runs frames of 1/60 s and tells which of them were presented.
  std::vector<bool> run(Presenter& p, int frames) {
    std::vector<bool> presented;
    for (int i = 0; i < frames; ++i) {
      session.frame();
      presented.push_back(p.present(session.scene(), 0));
    }
    return presented;
  }

  static int count(const std::vector<bool>& v) {
    int n = 0;
    for (bool b : v) n += b;
    return n;
  }

  // The frame as the screen shows it, with the animations at this time.
  std::vector<Uint32> picture(std::optional<double> animation_time) {
    // A target and renderer of its own, so drawing the reference touches neither the presenter's
    // target nor the animation time of its renderer.
    SoftwareTarget reference(kWidth, kHeight);
    SceneRenderer r(reference.renderer(), nullptr);
    r.set_animation_time(animation_time);
    r.draw(session.scene(), 0);
    SDL_RenderFlush(reference.renderer());
    return pixels(reference);
  }
  std::vector<Uint32> shown() {
    // SDL queues drawing commands; they must be carried out before the pixels are read.
    SDL_RenderFlush(target.renderer());
    return pixels(target);
  }
  static std::vector<Uint32> pixels(const SoftwareTarget& t) {
    std::vector<Uint32> out;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) out.push_back(t.pixel(x, y));
    return out;
  }

  // Order matters: renderer is built from target, so target has to be declared before it and is
  // destroyed after it.
  Session session;
  SoftwareTarget target{kWidth, kHeight};
  SceneRenderer renderer{target.renderer(), nullptr};
  long calls = 0;
};

TEST_F(PresenterTest, AStillPictureIsPresentedOnceAndAgainWhenItChangesOrIsLost) {
  // With the flames gone nothing in the picture changes by itself, so 30 frames need just the
  // first one.
  set_active(session.object("Fire"), false);
  auto p = presenter(0);
  EXPECT_EQ(count(run(*p, 30)), 1);
  session.object("Wall")->transform().set_position({-2, 0, 0});
  EXPECT_EQ(run(*p, 3), (std::vector<bool>{true, false, false}));
  p->invalidate();
  EXPECT_EQ(run(*p, 2), (std::vector<bool>{true, false}));
  EXPECT_EQ(shown(), picture(std::nullopt));
}

TEST_F(PresenterTest, AnimationsAloneAreDrawnAsOftenAsTheirPicturesCostAllows) {
  struct Case {
    double cost;   // CPU seconds a picture takes
    int min, max;  // pictures presented in 60 frames
  };
  // The 60 frames last one second. At 1 ms every frame is drawn; at 3 ms, 15 to 22 pictures mean
  // one about every third or fourth frame, 45 to 66 ms of drawing in all; at 50 ms only the first
  // is drawn.
  for (const Case& c : {Case{0.001, 60, 60}, Case{0.003, 15, 22}, Case{0.05, 1, 1}}) {
    SCOPED_TRACE(c.cost);
    auto p = presenter(c.cost);
    const int n = count(run(*p, 60));
    EXPECT_GE(n, c.min);
    EXPECT_LE(n, c.max);
  }
}

TEST_F(PresenterTest, HeldAnimationsGoOnFromWhereTheyStoodWhenSomethingElseMoves) {
  auto p = presenter(0.05);
  run(*p, 1);
  // Read after the first picture, as each frame moves the scene's clock on.
  const double stood = session.scene().time().real;
  EXPECT_EQ(count(run(*p, 60)), 0);
  session.object("Wall")->transform().set_position({-2, 0, 0});
  // The wall's move forces a picture although the 50 ms cost is still holding the flames back.
  EXPECT_EQ(run(*p, 1), std::vector<bool>{true});
  // One frame on from where they stood, not a second later.
  EXPECT_EQ(shown(), picture(stood + 1.0 / 60));
  // The scene's clock is by now 61 frames past stood, so flames drawn by it look different.
  EXPECT_NE(shown(), picture(std::nullopt));
}

TEST(DrawnFrameTest, EqualOnlyForTheSameDrawingAndReplaysItInOrder) {
  const std::vector<SDL_Vertex> v{{{0, 0}, {1, 2, 3, 4}, {0, 0}},
                                  {{5, 0}, {1, 2, 3, 4}, {1, 0}},
                                  {{0, 5}, {1, 2, 3, 4}, {0, 1}}};
  const std::vector<int> i{0, 1, 2};
  const SDL_Rect cut{1, 2, 3, 4};
  // A made-up address that serves only as an identity to compare; it must never reach a real
  // renderer.
  auto texture = reinterpret_cast<SDL_Texture*>(0x10);
  const auto drawing = [&](DrawnFrame& f, float x, SDL_Texture* t, const SDL_Rect* c) {
    f.fill({0, 0, 10, 10}, {0.5f, 0.5f, 0.5f, 1});
    f.clip(c);
    std::vector<SDL_Vertex> moved = v;
    moved[1].position.x = x;
    f.triangles(t, moved, i);
    f.clip(nullptr);
  };
  DrawnFrame a, same, moved, other_texture, uncut, replayed;
  drawing(a, 5, texture, &cut);
  drawing(same, 5, texture, &cut);
  // A hundredth of a pixel is enough to make frames unequal: positions are compared without
  // tolerance.
  drawing(moved, 5.01f, texture, &cut);
  drawing(other_texture, 5, nullptr, &cut);
  drawing(uncut, 5, texture, nullptr);
  EXPECT_EQ(a, same);
  EXPECT_FALSE(a == moved);
  EXPECT_FALSE(a == other_texture);
  EXPECT_FALSE(a == uncut);
  // A DrawnFrame can itself be the canvas replayed onto, so equality shows that the calls came
  // back complete and in order.
  a.replay(replayed);
  EXPECT_EQ(replayed, a);
  a.clear();
  // Whatever storage a cleared frame keeps must not count in the comparison.
  EXPECT_EQ(a, DrawnFrame{});
}

TEST(DrawnFrameTest, TakenBatchesRecordWhatCopiedOnesDoAndHandBackEmptyBuffers) {
  const std::vector<SDL_Vertex> first{{{0, 0}, {1, 2, 3, 4}, {0, 0}},
                                      {{5, 0}, {1, 2, 3, 4}, {1, 0}},
                                      {{0, 5}, {1, 2, 3, 4}, {0, 1}}};
  std::vector<SDL_Vertex> second = first;
  // Makes the two batches differ, so a mix-up of their order or leftovers from the earlier round
  // would show.
  second[2].position.y = 7;
  const std::vector<int> i{0, 1, 2};
  auto texture = reinterpret_cast<SDL_Texture*>(0x10);
  DrawnFrame copied, taken;
  copied.triangles(texture, first, i);
  copied.triangles(nullptr, second, i);
  // Twice over the same frame, cleared between: the second time reuses what the first swapped.
  for (int round = 0; round < 2; ++round) {
    taken.clear();
    std::vector<SDL_Vertex> vertices = first;
    std::vector<int> indices = i;
    // Leaves the caller's vectors empty, which is why both are filled again before the next batch.
    taken.take_triangles(texture, vertices, indices);
    EXPECT_TRUE(vertices.empty() && indices.empty());
    vertices = second;
    indices = i;
    taken.take_triangles(nullptr, vertices, indices);
    EXPECT_EQ(taken, copied);
  }
}

}  // namespace
}  // namespace kb
