#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/headless/paths.hpp"
#include "app/headless/session.hpp"
#include "app/render/scene_renderer.hpp"
#include "app/render/target.hpp"

namespace kb {
namespace {

// The gallery fixture (skins, turrets, ground, controls and a label) drawn with sprites made
// once into the atlas and drawn afresh every frame.
class AtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session.load(KB_SOURCE_DIR "/tests/fixtures/gallery.json");
    session.frame();
  }

  std::unique_ptr<SoftwareTarget> render(SceneRenderer::Sprites how, int width, int height) {
    auto target = std::make_unique<SoftwareTarget>(width, height);
    Font font(target->renderer(), find_font());
    SceneRenderer(target->renderer(), &font, how).draw(session.scene(), 0);
    SDL_RenderFlush(target->renderer());
    return target;
  }

  // Pixels of the target's 1280x720 picture that differ from the scene drawn afresh, without
  // labels, by a renderer of its own.
  int differing_from_fresh(const SoftwareTarget& target);

  Session session;
};

class Discard : public art::Canvas {
 public:
  void triangles(SDL_Texture*, std::span<const SDL_Vertex>, std::span<const int>) override {}
  void fill(const SDL_FRect&, Color) override {}
  void clip(const SDL_Rect*) override {}
};

// The textures a frame's triangles were drawn from, one entry a draw call.
class Textures : public art::Canvas {
 public:
  void triangles(SDL_Texture* t, std::span<const SDL_Vertex>, std::span<const int>) override {
    used.push_back(t);
  }
  void fill(const SDL_FRect&, Color) override {}
  void clip(const SDL_Rect*) override {}
  std::vector<SDL_Texture*> used;
};

int channel_difference(Uint32 a, Uint32 b) {
  int most = 0;
  for (int shift = 0; shift < 24; shift += 8)
    most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                   static_cast<int>((b >> shift) & 0xFF)));
  return most;
}

int differing_pixels(const SoftwareTarget& a, const SoftwareTarget& b, int w, int h) {
  int differing = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) differing += channel_difference(a.pixel(x, y), b.pixel(x, y)) > 64;
  return differing;
}

int AtlasTest::differing_from_fresh(const SoftwareTarget& target) {
  SDL_RenderFlush(target.renderer());
  SoftwareTarget fresh(1280, 720);
  SceneRenderer(fresh.renderer(), nullptr).draw(session.scene(), 0);
  SDL_RenderFlush(fresh.renderer());
  return differing_pixels(target, fresh, 1280, 720);
}

// Only edges may differ, where the atlas's quads are sampled between pixels.
TEST_F(AtlasTest, LooksAsTheDrawingsDrawnEveryFrameAtEachScale) {
  for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{2220, 1080}, std::pair{960, 720}}) {
    const auto every = render(SceneRenderer::Sprites::EveryFrame, w, h);
    const auto atlas = render(SceneRenderer::Sprites::Atlas, w, h);
    EXPECT_LT(differing_pixels(*every, *atlas, w, h), w * h / 100) << w << "x" << h;
  }
}

// The title's glyphs sit on the atlas's pages, so that it draws in the sprites' batch; its kept
// layout follows the glyphs when the atlas is made again for another density and back.
TEST_F(AtlasTest, LabelsDrawFromTheAtlasPagesAndSurviveADensityChange) {
  SoftwareTarget target(1280, 720);
  Font font(target.renderer(), find_font());
  SceneRenderer renderer(target.renderer(), &font);
  Textures calls;
  renderer.draw(session.scene(), 0, 1280, 720, calls);
  const int pages = renderer.atlas()->stats().pages;
  std::sort(calls.used.begin(), calls.used.end());
  calls.used.erase(std::unique(calls.used.begin(), calls.used.end()), calls.used.end());
  std::erase(calls.used, nullptr);  // plain triangles: the large parts
  EXPECT_LE(static_cast<int>(calls.used.size()), pages);
  Discard nothing;
  renderer.draw(session.scene(), 0, 640, 360, nothing);
  renderer.draw(session.scene(), 0);
  SDL_RenderFlush(target.renderer());
  const auto fresh = render(SceneRenderer::Sprites::Atlas, 1280, 720);
  EXPECT_LT(differing_pixels(target, *fresh, 1280, 720), 1280 * 720 / 1000);
}

// With a budget a frame makes a part or two (none, below 0: the window's first frame) and draws
// the rest as they are; the frames after make the rest, each as it stands, and end on the frame
// an atlas made at once draws.
TEST_F(AtlasTest, ABudgetSpreadsTheMakingOverFramesAndEndsOnTheSameLook) {
  SoftwareTarget at_once_target(1280, 720);
  Font at_once_font(at_once_target.renderer(), find_font());
  SceneRenderer at_once(at_once_target.renderer(), &at_once_font);
  at_once.draw(session.scene(), 0);
  SDL_RenderFlush(at_once_target.renderer());
  const struct {
    double first_budget;
    int most_made_first;
  } cases[] = {{1e-6, 2}, {-1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first_budget);
    SoftwareTarget target(1280, 720);
    Font font(target.renderer(), find_font());
    SceneRenderer renderer(target.renderer(), &font);
    renderer.set_bake_budget(c.first_budget);
    Discard nothing;
    renderer.draw(session.scene(), 0, 1280, 720, nothing);
    const int first = renderer.atlas()->stats().images;
    renderer.set_bake_budget(1e-6);
    for (int frame = 0; frame < 200; ++frame) renderer.draw(session.scene(), 0, 1280, 720, nothing);
    renderer.draw(session.scene(), 0);
    SDL_RenderFlush(target.renderer());
    EXPECT_LE(first, c.most_made_first);
    EXPECT_EQ(renderer.atlas()->stats().images, at_once.atlas()->stats().images);
    EXPECT_LT(differing_pixels(target, at_once_target, 1280, 720), 1280 * 720 / 1000);
  }
}

TEST_F(AtlasTest, MakesEachPartOnceAndAgainForAnotherDensity) {
  SoftwareTarget target(1280, 720);
  SceneRenderer renderer(target.renderer(), nullptr);
  renderer.draw(session.scene(), 0);
  const SpriteAtlas::Stats first = renderer.atlas()->stats();
  EXPECT_GT(first.images, 10);
  EXPECT_GT(first.meshes, 0);  // the ground strip
  EXPECT_GT(first.bake_ms, 0);
  session.run(30);
  renderer.draw(session.scene(), 0.5f);
  const SpriteAtlas::Stats again = renderer.atlas()->stats();
  EXPECT_EQ(again.images, first.images);
  EXPECT_EQ(again.bake_ms, first.bake_ms);  // nothing baked anew
  const long version = renderer.atlas()->version();
  EXPECT_GT(version, 0);
  renderer.draw(session.scene(), 0.5f);
  EXPECT_EQ(renderer.atlas()->version(), version);
  Discard nothing;
  renderer.draw(session.scene(), 0.5f, 640, 360, nothing);
  EXPECT_GT(renderer.atlas()->stats().bake_ms, first.bake_ms);
  EXPECT_GT(renderer.atlas()->version(), version);
}

// The ground's hundreds of parts are kept, and their vertices on the screen with them, while
// it only moves on the screen: it draws where it now is, and in its new tint once that changes.
TEST_F(AtlasTest, ASpriteThatMovesDrawsWhereItIsNow) {
  SoftwareTarget target(1280, 720);
  SceneRenderer renderer(target.renderer(), nullptr);
  Discard nothing;
  GameObject& ground = *session.scene().find_with_name("Ground");
  const auto move = [&](Vec3 by) {
    ground.transform().set_local_position(ground.transform().local_position() + by);
  };
  // Pixels that differ from a frame drawn afresh, after a frame that kept the ground's vertices.
  const auto differing_after = [&](const auto& change) {
    renderer.draw(session.scene(), 0, 1280, 720, nothing);
    change();
    renderer.draw(session.scene(), 0);
    return differing_from_fresh(target);
  };
  renderer.draw(session.scene(), 0, 1280, 720, nothing);  // makes the atlas
  EXPECT_LT(differing_after([&] { move({0.37f, 0.5f, 0}); }), 1280 * 720 / 1000);
  EXPECT_LT(differing_after([&] {
              ground.get<SpriteDisplay>()->tint = Color{0.2f, 0.4f, 1, 0.8f};
              move({-0.61f, 0.25f, 0});
            }),
            1280 * 720 / 1000);
}

// A ball that turns is taken apart afresh every frame, each part drawn again from the bake it
// was last found at: once it grows, and once the atlas starts afresh (its bakes let go), it
// draws as a renderer finding its parts afresh draws it.
TEST_F(AtlasTest, APartFoundAtItsBakeFollowsItsSizeAndANewAtlas) {
  SoftwareTarget target(1280, 720);
  SceneRenderer renderer(target.renderer(), nullptr);
  Discard nothing;
  GameObject& ball = *session.scene().find_with_name("Ball1");
  const auto differing_after = [&](const auto& change) {
    for (float degrees : {10.0f, 20.0f}) {
      ball.transform().set_local_rotation(degrees);
      renderer.draw(session.scene(), 0, 1280, 720, nothing);
    }
    change();
    ball.transform().set_local_rotation(30);
    renderer.draw(session.scene(), 0);
    return differing_from_fresh(target);
  };
  renderer.draw(session.scene(), 0, 1280, 720, nothing);  // makes the atlas
  EXPECT_LT(differing_after([&] {
              ball.transform().set_local_scale({1.6f, 1.6f, 1});
            }),
            1280 * 720 / 1000);
  // A frame of another height starts the atlas afresh, and the next one at this height again.
  EXPECT_LT(differing_after([&] { renderer.draw(session.scene(), 0, 1280, 640, nothing); }),
            1280 * 720 / 1000);
}

// A frame's triangles, counted.
class Count : public art::Canvas {
 public:
  void triangles(SDL_Texture*, std::span<const SDL_Vertex> v, std::span<const int> i) override {
    vertices += v.size();
    indices += i.size();
  }
  void fill(const SDL_FRect&, Color) override {}
  void clip(const SDL_Rect*) override {}
  std::size_t vertices = 0, indices = 0;
};

// A wall of bricks, a part each, found while most of it is off the screen on either side and
// then moved so that they come onto it, or leave it: once the bricks that came into sight have
// held still (and are made into images), the parts drawn are the ones a renderer finding them
// afresh there draws.
TEST_F(AtlasTest, AStillSpritesPartsAreLeftOutJustWhereTheyAreOffTheScreen) {
  SoftwareTarget target(1280, 720);
  GameObject& wall = *session.scene().find_with_name("Ground");
  wall.get<SpriteDisplay>()->sprite = "wall";
  const Vec3 home = wall.transform().local_position();
  const auto place = [&](float x) { wall.transform().set_local_position(home + Vec3{x, 0, 0}); };
  Discard nothing;
  for (const float found_at : {14.0f, -14.0f}) {
    SceneRenderer kept(target.renderer(), nullptr);
    place(found_at);
    kept.draw(session.scene(), 0, 1280, 720, nothing);
    for (const float x : {0.0f, -found_at, found_at * 0.5f, found_at * 2}) {
      place(x);
      for (int frame = 0; frame < 12; ++frame) kept.draw(session.scene(), 0, 1280, 720, nothing);
      Count moved, fresh;
      kept.draw(session.scene(), 0, 1280, 720, moved);
      SceneRenderer(target.renderer(), nullptr).draw(session.scene(), 0, 1280, 720, fresh);
      EXPECT_EQ(moved.vertices, fresh.vertices) << found_at << " " << x;
      EXPECT_EQ(moved.indices, fresh.indices) << found_at << " " << x;
    }
  }
}

// A ball shown once the atlas is made draws from triangles, cheap to make, while it may still
// be changing, and is made into an image once it has held still.
TEST_F(AtlasTest, WhatComesIntoSightLaterIsMadeAnImageOnceItHoldsStill) {
  GameObject& ball = *session.scene().find_with_name("Ball1");
  ball.set_active(false);
  SoftwareTarget target(1280, 720);
  SceneRenderer renderer(target.renderer(), nullptr);
  Discard nothing;
  renderer.draw(session.scene(), 0, 1280, 720, nothing);
  const SpriteAtlas::Stats before = renderer.atlas()->stats();
  const long version = renderer.atlas()->version();
  ball.set_active(true);
  renderer.draw(session.scene(), 0, 1280, 720, nothing);
  EXPECT_EQ(renderer.atlas()->stats().images, before.images);
  EXPECT_GT(renderer.atlas()->stats().meshes, before.meshes);
  // Each bake raises the version, however little CPU time it took.
  EXPECT_GT(renderer.atlas()->version(), version);
  for (int frame = 0; frame < 12; ++frame) renderer.draw(session.scene(), 0, 1280, 720, nothing);
  EXPECT_GT(renderer.atlas()->stats().images, before.images);
}

}  // namespace
}  // namespace kb
