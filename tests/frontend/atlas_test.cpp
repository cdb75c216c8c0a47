/*
 * Draws one scene in software and compares two ways of making its sprites, by their pixels and by
 * the atlas's own counters. The fixture loads the scene and runs one frame before anything is
 * drawn. The pixel test uses a new target and renderer for each picture, while the counter test
 * keeps one renderer, since its atlas has to last from one draw to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "app/paths.hpp"
#include "app/render/scene_renderer.hpp"
#include "app/render/target.hpp"
#include "app/session.hpp"

namespace kb {
namespace {

// The gallery fixture (skins, turrets, ground, controls and a label) drawn with sprites made
// once into the atlas and drawn afresh every frame.
class AtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session.load(KB_SOURCE_DIR "/tests/frontend/fixtures/gallery.json");
    session.frame();
  }

  std::unique_ptr<SoftwareTarget> render(SceneRenderer::Sprites how, int width, int height) {
    auto target = std::make_unique<SoftwareTarget>(width, height);
    Font font(target->renderer(), find_font());
    SceneRenderer(target->renderer(), &font, how).draw(session.scene(), 0);
    // SDL may queue drawing commands; they have to run before the font goes away and the pixels
    // are read.
    SDL_RenderFlush(target->renderer());
    return target;
  }

  Session session;
};

// A canvas that drops whatever is drawn on it, for when only the work of preparing the sprites
// matters.
class Discard : public art::Canvas {
 public:
  void triangles(SDL_Texture*, std::span<const SDL_Vertex>, std::span<const int>) override {}
  void fill(const SDL_FRect&, Color) override {}
  void clip(const SDL_Rect*) override {}
};

// Gives the largest difference in any one of the three low bytes and ignores the top one: 0x102030
// against 0x10A030 gives 128.
int channel_difference(Uint32 a, Uint32 b) {
  int most = 0;
  for (int shift = 0; shift < 24; shift += 8)
    most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                   static_cast<int>((b >> shift) & 0xFF)));
  return most;
}

// Only edges may differ, where the atlas's quads are sampled between pixels.
TEST_F(AtlasTest, LooksAsTheDrawingsDrawnEveryFrameAtEachScale) {
  for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{2220, 1080}, std::pair{960, 720}}) {
    const auto every = render(SceneRenderer::Sprites::EveryFrame, w, h);
    const auto atlas = render(SceneRenderer::Sprites::Atlas, w, h);
    int differing = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        differing += channel_difference(every->pixel(x, y), atlas->pixel(x, y)) > 64;
    // Fewer than one pixel in a hundred may differ by more than 64: at 1280x720 that is fewer than
    // 9216.
    EXPECT_LT(differing, w * h / 100) << w << "x" << h;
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
  // Comparing times exactly works here because the total grows only when something is made.
  EXPECT_EQ(again.bake_ms, first.bake_ms);  // nothing made anew
  Discard nothing;
  // Half the width and height of the target mean another pixel density, so the parts have to be
  // made again.
  renderer.draw(session.scene(), 0.5f, 640, 360, nothing);
  EXPECT_GT(renderer.atlas()->stats().bake_ms, first.bake_ms);
}

}  // namespace
}  // namespace kb
