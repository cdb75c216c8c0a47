#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "app/headless/camera.hpp"
#include "app/headless/paths.hpp"
#include "app/headless/session.hpp"
#include "app/render/scene_renderer.hpp"
#include "app/render/target.hpp"
#include "platform/ui/ui.hpp"

namespace kb {
namespace {

// The gallery fixture: a camera over ground, the eight skins in a row at y = 1 from x = -7,
// the four turrets, and a canvas with the stick, jump, down and menu buttons and a label.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session.load(KB_SOURCE_DIR "/tests/fixtures/gallery.json");
    session.frame();
  }

  std::unique_ptr<SoftwareTarget> render(int width = 1280, int height = 720) {
    auto target = std::make_unique<SoftwareTarget>(width, height);
    Font font(target->renderer(), find_font());
    SceneRenderer renderer(target->renderer(), &font);
    renderer.draw(session.scene(), 0);
    SDL_RenderFlush(target->renderer());
    return target;
  }

  static std::vector<Uint32> patch(const SoftwareTarget& t, int cx, int cy, int half) {
    std::vector<Uint32> out;
    for (int y = cy - half; y < cy + half; ++y)
      for (int x = cx - half; x < cx + half; ++x) out.push_back(t.pixel(x, y));
    return out;
  }

  // Where a world point lands in a 1280x720 frame: 72 pixels to the unit, camera at 0,0.
  static int sx(float x) { return static_cast<int>(640 + x * 72); }
  static int sy(float y) { return static_cast<int>(360 - y * 72); }

  Session session;
};

TEST_F(RenderTest, DrawsAFullFrameWithManyColours) {
  const auto target = render();
  std::set<Uint32> colours;
  for (int y = 0; y < 720; y += 3)
    for (int x = 0; x < 1280; x += 3) colours.insert(target->pixel(x, y));
  EXPECT_GT(colours.size(), 500u);
}

TEST_F(RenderTest, EverySkinLooksDifferent) {
  const auto target = render();
  std::vector<std::vector<Uint32>> balls;
  balls.reserve(8);
  for (int i = 0; i < 8; ++i)
    balls.push_back(patch(*target, sx(-7.0f + 2.0f * static_cast<float>(i)), sy(1), 28));
  for (std::size_t a = 0; a < balls.size(); ++a)
    for (std::size_t b = a + 1; b < balls.size(); ++b) {
      int differing = 0;
      for (std::size_t k = 0; k < balls[a].size(); ++k) differing += balls[a][k] != balls[b][k];
      EXPECT_GT(differing, static_cast<int>(balls[a].size()) / 5)
          << "skins " << a + 1 << ", " << b + 1;
    }
}

TEST_F(RenderTest, AnUnknownSpriteDrawsAMagentaPlaceholder) {
  const auto target = render();
  int magenta = 0;
  for (Uint32 p : patch(*target, sx(6), sy(3), 32)) magenta += (p & 0xFFFFFF) == 0xFF00FF;
  EXPECT_GT(magenta, 40);
}

TEST_F(RenderTest, APressedButtonDrawsDifferently) {
  const auto before = render();
  session.object("Jump")->get<Button>()->pressed = true;
  const auto after = render();
  // The jump button sits 130 px from the right edge, 200 px up.
  EXPECT_NE(patch(*before, 1150, 520, 50), patch(*after, 1150, 520, 50));
  EXPECT_EQ(patch(*before, 640, 600, 40), patch(*after, 640, 600, 40));
}

TEST_F(RenderTest, AnInactiveObjectIsNotDrawn) {
  const auto before = render();
  session.object("Ball3")->set_active(false);
  const auto after = render();
  EXPECT_NE(patch(*before, sx(-3), sy(1), 28), patch(*after, sx(-3), sy(1), 28));
  EXPECT_EQ(patch(*before, sx(-5), sy(1), 28), patch(*after, sx(-5), sy(1), 28));
}

TEST_F(RenderTest, AnOutputOfAnotherShapeIsFilledWithoutBars) {
  // 1280x900 is taller than 16:9 and 2100x720 wider: the world reaches every edge.
  for (auto [w, h] : {std::pair{1280, 900}, std::pair{2100, 720}}) {
    const auto target = render(w, h);
    for (int x = 0; x < w; x += 40) {
      EXPECT_NE(target->pixel(x, 2) & 0xFFFFFF, 0u) << w << "x" << h << " at " << x;
      EXPECT_NE(target->pixel(x, h - 3) & 0xFFFFFF, 0u) << w << "x" << h << " at " << x;
    }
  }
}

// A falling ball is drawn between where it was at the step before last (interpolation 0)
// and where the last step put it (interpolation 1).
// Gives the renderer every batch whole and blended, as a renderer on a GPU is given it.
class BlendedCanvas : public art::Canvas {
 public:
  explicit BlendedCanvas(SDL_Renderer* renderer) : renderer_(renderer), plain_(renderer) {}
  void triangles(SDL_Texture* texture, std::span<const SDL_Vertex> vertices,
                 std::span<const int> indices) override {
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
  }
  void fill(const SDL_FRect& rect, Color color) override { plain_.fill(rect, color); }
  void clip(const SDL_Rect* rect) override { plain_.clip(rect); }

 private:
  SDL_Renderer* renderer_;
  art::RendererCanvas plain_;
};

// Counts the batches it is given, and gives them to a blended canvas.
class CountingCanvas : public BlendedCanvas {
 public:
  using BlendedCanvas::BlendedCanvas;
  void triangles(SDL_Texture* texture, std::span<const SDL_Vertex> vertices,
                 std::span<const int> indices) override {
    ++batches;
    BlendedCanvas::triangles(texture, vertices, indices);
  }
  int batches = 0;
};

// Plain shapes drawn with a white texel of the images' page join the images' batch, and leave
// the pixels they leave drawn untextured, within the CPU renderer's rounding.
TEST(RenderBatches, PlainShapesOnAWhiteTexelJoinTheImagesBatchAndLookTheSame) {
  SoftwareTarget untextured(160, 120), on_texel(160, 120);
  int batches[2] = {};
  for (const SoftwareTarget* t : {&untextured, &on_texel}) {
    SDL_Renderer* r = t->renderer();
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderClear(r);
    // A page: white in its top-left quarter, an image of red and green stripes beside it.
    SDL_Texture* page =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 16, 16);
    ASSERT_NE(page, nullptr);
    std::vector<Uint32> pixels(16 * 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        pixels[static_cast<std::size_t>(y * 16 + x)] =
            x < 8 && y < 8 ? 0xFFFFFFFF : (y % 2 ? 0xFFFF0000 : 0xC000FF00);
    SDL_UpdateTexture(page, nullptr, pixels.data(), 16 * 4);
    SDL_SetTextureBlendMode(page, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(page, SDL_ScaleModeLinear);
    const SDL_Color white{255, 255, 255, 255};
    const SDL_Vertex image[] = {{{70, 20}, white, {0.5f, 0.5f}},
                                {{150, 20}, white, {1, 0.5f}},
                                {{150, 100}, white, {1, 1}},
                                {{70, 100}, white, {0.5f, 1}}};
    const int quad[] = {0, 1, 2, 0, 2, 3};
    CountingCanvas canvas(r);
    {
      art::Painter painter(canvas);
      if (t == &on_texel) painter.set_plain_texel(page, {4.0f / 16, 4.0f / 16});
      painter.circle({60, 60}, 40, Color{0.9f, 0.3f, 0.2f, 1});
      painter.triangles(page, image, quad, {});
      painter.rounded_rect({40, 50}, {120, 80}, 8,
                           art::Paint::vertical(80, {0, 0.5f, 0, 0.6f}, 50, {1, 1, 0, 1}));
    }
    SDL_RenderFlush(r);
    SDL_DestroyTexture(page);
    batches[t == &on_texel] = canvas.batches;
  }
  EXPECT_EQ(batches[0], 3);
  EXPECT_EQ(batches[1], 1);
  int most = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x)
      for (int shift : {0, 8, 16, 24}) {
        const int u = static_cast<int>((untextured.pixel(x, y) >> shift) & 0xFF);
        const int v = static_cast<int>((on_texel.pixel(x, y) >> shift) & 0xFF);
        most = std::max(most, std::abs(u - v));
      }
  // A GPU multiplies a colour by a white texel exactly; this renderer, drawing with the CPU,
  // rounds a textured colour its own way (which is why the game keeps plain shapes untextured
  // there): a step or two of a channel, where a texel of the image would be far off.
  EXPECT_LE(most, 2);
}

// The vertices and indices a canvas was given, all batches in one.
class RecordingCanvas : public art::Canvas {
 public:
  void triangles(SDL_Texture*, std::span<const SDL_Vertex> v, std::span<const int> i) override {
    vertices.insert(vertices.end(), v.begin(), v.end());
    indices.insert(indices.end(), i.begin(), i.end());
  }
  void fill(const SDL_FRect&, Color) override {}
  void clip(const SDL_Rect*) override {}
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};

bool same(const std::vector<SDL_Vertex>& a, const std::vector<SDL_Vertex>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](SDL_Vertex u, SDL_Vertex v) {
    return u.position.x == v.position.x && u.position.y == v.position.y &&
           u.tex_coord.x == v.tex_coord.x && u.tex_coord.y == v.tex_coord.y &&
           u.color.r == v.color.r && u.color.g == v.color.g && u.color.b == v.color.b &&
           u.color.a == v.color.a;
  });
}

// A label's kept glyph quads queue what placing them afresh queues, behind other triangles,
// moved, tinted and made again; while nothing it was placed for changes they are queued as
// they were kept, without being placed again.
TEST(RenderKeptTriangles, QueueWhatPlacingThemAfreshQueues) {
  SoftwareTarget target(16, 16);
  SDL_Texture* page = SDL_CreateTexture(target.renderer(), SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STATIC, 16, 16);
  ASSERT_NE(page, nullptr);
  std::vector<SDL_Vertex> glyph = {{{0.5f, 1}, {250, 240, 230, 255}, {0, 0}},
                                   {{8.25f, 1}, {250, 240, 230, 255}, {1, 0}},
                                   {{8.25f, 9}, {20, 30, 40, 128}, {1, 1}},
                                   {{0.5f, 9}, {20, 30, 40, 128}, {0, 1}}};
  std::vector<int> quad = {0, 1, 2, 0, 2, 3};
  const struct {
    const char* step;
    SDL_FPoint at;
    Color tint;
    int before;          // quads queued before it in the batch
    bool glyph_changed;  // the quad laid out again, and the kept one marked stale
  } steps[] = {{"first", {10.5f, 3}, {1, 1, 1, 1}, 1, false},
               {"still", {10.5f, 3}, {1, 1, 1, 1}, 1, false},
               {"later in the batch", {10.5f, 3}, {1, 1, 1, 1}, 3, false},
               {"moved", {-4.25f, 300.75f}, {1, 1, 1, 1}, 3, false},
               {"fading", {-4.25f, 300.75f}, {1, 1, 1, 0.4f}, 3, false},
               {"laid out again", {-4.25f, 300.75f}, {1, 1, 1, 0.4f}, 3, true}};
  art::PlacedTriangles kept;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    if (s.glyph_changed) {
      glyph[1].position.x += 2;
      quad = {0, 2, 1, 0, 3, 2};
      kept.current = false;
    }
    RecordingCanvas fresh, from_kept;
    for (const bool keeping : {false, true}) {
      art::Painter painter(keeping ? from_kept : fresh);
      painter.set_tint(s.tint);
      for (int i = 0; i < s.before; ++i)
        painter.triangles(page, glyph, quad, art::Affine::moved({1, 2}));
      if (keeping)
        painter.kept_triangles(page, glyph, quad, s.at, kept);
      else
        painter.triangles(page, glyph, quad, art::Affine::moved({s.at.x, s.at.y}));
    }
    EXPECT_TRUE(same(fresh.vertices, from_kept.vertices));
    EXPECT_EQ(fresh.indices, from_kept.indices);
  }
  // Vertices changed without a word are not looked at: the kept ones are queued.
  const std::vector<SDL_Vertex> queued = kept.vertices;
  glyph[0].position.y = 5;
  RecordingCanvas again;
  {
    art::Painter painter(again);
    painter.set_tint(steps[5].tint);
    painter.kept_triangles(page, glyph, quad, steps[5].at, kept);
  }
  EXPECT_TRUE(same(again.vertices, queued));
  SDL_DestroyTexture(page);
}

TEST(RenderSoftware, OpaqueTrianglesDrawnUnblendedLeaveThePixelsBlendingLeaves) {
  SoftwareTarget unblended(160, 120), blended(160, 120);
  for (const SoftwareTarget* t : {&unblended, &blended}) {
    SDL_SetRenderDrawBlendMode(t->renderer(), SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(t->renderer(), 0, 0, 0, 0);
    SDL_RenderClear(t->renderer());
  }
  // Opaque insides and soft edges, see-through shapes over them and opaque ones over those.
  const auto paint = [](art::Painter& p) {
    p.circle({60, 60}, 40, Color{0.9f, 0.3f, 0.2f, 1});
    p.circle({90, 60}, 35, Color{0.2f, 0.4f, 0.9f, 0.5f});
    p.rounded_rect({40, 50}, {120, 80}, 8,
                   art::Paint::vertical(80, {0, 0.5f, 0, 1}, 50, {1, 1, 0, 1}));
    p.line({10, 10}, {150, 110}, 6, Color{1, 1, 1, 0.7f});
    p.triangle({20, 100}, {70, 110}, {30, 70}, Color{0.3f, 0.2f, 0.6f, 1});
  };
  {
    art::Painter painter(unblended.renderer());
    paint(painter);
  }
  {
    BlendedCanvas canvas(blended.renderer());
    art::Painter painter(canvas);
    paint(painter);
  }
  SDL_RenderFlush(unblended.renderer());
  SDL_RenderFlush(blended.renderer());
  int differ = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x) differ += unblended.pixel(x, y) != blended.pixel(x, y);
  EXPECT_EQ(differ, 0);
}

TEST(RenderInterpolation, AMovingBodyIsDrawnBetweenItsLastTwoSteps) {
  Session s;
  s.load_json(R"({"objects": [
    {"id": "cam", "name": "Cam", "position": [0, 0, -10], "components": [{"class": "Camera"}]},
    {"id": "ball", "name": "Ball", "position": [0, 0, 0], "components": [
      {"class": "Body2D", "type": "dynamic", "gravity_scale": 3},
      {"class": "Collider", "shape": "circle", "radius": 0.5},
      {"class": "SpriteDisplay", "sprite": "circle", "size": [1, 1]}]}]})");
  s.run(20);
  SoftwareTarget target(1280, 720);
  SceneRenderer renderer(target.renderer(), nullptr);
  // The lowest row of white: the bottom of the ball.
  const auto bottom = [&](float alpha) {
    renderer.draw(s.scene(), alpha);
    SDL_RenderFlush(target.renderer());
    int row = -1;
    for (int y = 0; y < 720; ++y)
      if ((target.pixel(640, y) & 0xFFFFFF) == 0xFFFFFF) row = y;
    return row;
  };
  const float y = s.object("Ball")->transform().position().y;
  const int at_step = bottom(1), before = bottom(0), between = bottom(0.5f);
  EXPECT_NEAR(at_step, 360 - (y - 0.5f) * 72, 2);
  EXPECT_LT(before, at_step);  // higher up: the ball falls
  EXPECT_GT(between, before);
  EXPECT_LT(between, at_step);
}

// A turret aimed left is mirrored, not turned upside down: its base stays at the bottom.
TEST(RenderTurret, AimedLeftItStandsOnItsBase) {
  Session s;
  s.load_json(R"({"objects": [
    {"name": "cam", "position": [0, 0, -10],
     "components": [{"class": "Camera", "half_height": 1, "background": "#000000"}]},
    {"name": "gun", "rotation": 180,
     "components": [{"class": "SpriteDisplay", "sprite": "turret", "size": [2, 2]}]}]})");
  s.frame();
  SoftwareTarget target(720, 720);
  SceneRenderer(target.renderer(), nullptr).draw(s.scene(), 0);
  SDL_RenderFlush(target.renderer());
  auto drawn = [&](int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < 720; ++x) n += (target.pixel(x, y) & 0x00FFFFFF) != 0;
    return n;
  };
  EXPECT_GT(drawn(540, 720), 2 * drawn(0, 180));
}

}  // namespace
}  // namespace kb
