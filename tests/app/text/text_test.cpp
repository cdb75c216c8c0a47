#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/headless/paths.hpp"
#include "app/render/target.hpp"
#include "app/text/font.hpp"
#include "app/text/utf8.hpp"

namespace kb {
namespace {

TEST(Utf8, DecodesTurkishAndReplacesMalformedBytes) {
  EXPECT_EQ(decode_utf8("Güç"), (std::vector<char32_t>{U'G', U'ü', U'ç'}));
  EXPECT_EQ(decode_utf8("ğşİı"), (std::vector<char32_t>{0x11F, 0x15F, 0x130, 0x131}));
  // A cut sequence, a stray continuation byte, an overlong slash and a surrogate.
  for (const std::string bad : {"\xC3", "\x80", "\xC0\xAF", "\xED\xA0\x80"})
    EXPECT_EQ(decode_utf8(bad).front(), U'\uFFFD') << bad;
  EXPECT_EQ(decode_utf8("a\xC3"), (std::vector<char32_t>{U'a', 0xFFFD}));
}

// The pixels a text leaves on a cleared 200x80 target.
std::vector<Uint32> render(Font& font, SoftwareTarget& target, const std::string& text, float px) {
  SDL_SetRenderDrawColor(target.renderer(), 0, 0, 0, 255);
  SDL_RenderClear(target.renderer());
  {
    art::Painter painter(target.renderer());
    font.draw(painter, text, {0, 0, 200, 80}, px, {1, 1, 1, 1}, TextAlign::Center);
  }
  SDL_RenderFlush(target.renderer());
  std::vector<Uint32> pixels;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 200; ++x) pixels.push_back(target.pixel(x, y));
  return pixels;
}

TEST(Font, DrawsTurkishLettersAsTheirOwnGlyphs) {
  const auto file = find_font();
  ASSERT_FALSE(file.empty()) << "DejaVu Sans is not installed";
  SoftwareTarget target(200, 80);
  Font font(target.renderer(), file);
  // A small size, whose atlas holds whole ranges, and a large one, whose atlas holds only the
  // glyphs asked for so far.
  for (const float px : {18.0f, 48.0f}) {
    const auto unknown = render(font, target, "?", px);
    const auto blank = render(font, target, " ", px);
    for (const std::string letter : {"ü", "ç", "ğ", "ş", "İ", "ı", "Ö"}) {
      const auto drawn = render(font, target, letter, px);
      EXPECT_NE(drawn, blank) << letter << " at " << px;
      EXPECT_NE(drawn, unknown) << letter << " at " << px;
    }
    EXPECT_EQ(render(font, target, "\u4E2D", px), render(font, target, "?", px)) << px;
  }
  EXPECT_GT(font.measure("Güç Dalgası", 32), font.measure("Güç", 32));
}

// Takes glyph images onto one texture while it has room, and drops them all on demand.
class OneTexture : public ImageHost {
 public:
  explicit OneTexture(SDL_Renderer* r)
      : texture(SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 64, 64)) {}
  ~OneTexture() override { SDL_DestroyTexture(texture); }
  bool host(int, int, const Uint32*, SDL_Texture*& t, SDL_FRect& uv) override {
    ++hosted;
    if (full) return false;
    t = texture;
    uv = {0, 0, 1, 1};
    return true;
  }
  long generation() const override { return dropped; }

  SDL_Texture* texture;
  bool full = false;
  int hosted = 0;
  long dropped = 0;
};

TEST(Font, KeptLayoutsLastAsLongAsTheGlyphImagesTheyPointInto) {
  SoftwareTarget target(8, 8);
  Font font(target.renderer(), find_font());
  OneTexture host(target.renderer());
  font.set_host(&host);
  TextLayout hello, again, turkish, title, part, more;
  font.lay_out("Hello", 200, 80, 18, {1, 1, 1, 1}, TextAlign::Center, hello);
  EXPECT_EQ(hello.texture, host.texture);
  EXPECT_GT(hello.bounds.w, 0);
  font.lay_out("Hi there", 200, 80, 18, {1, 1, 1, 1}, TextAlign::Center, again);
  EXPECT_TRUE(font.current(hello));
  EXPECT_EQ(host.hosted, 1);
  // Letters past ASCII bring the rest of the glyphs at that size: the ASCII ones are gone.
  font.lay_out("Güç", 200, 80, 18, {1, 1, 1, 1}, TextAlign::Center, turkish);
  EXPECT_FALSE(font.current(hello));
  EXPECT_TRUE(font.current(turkish));
  // A large size bakes the letters its texts use, and more when a text needs them.
  font.lay_out("KNOCKBALL", 200, 80, 98, {1, 1, 1, 1}, TextAlign::Center, title);
  font.lay_out("BALL", 200, 80, 98, {1, 1, 1, 1}, TextAlign::Center, part);
  EXPECT_TRUE(font.current(title));
  EXPECT_EQ(host.hosted, 3);
  font.lay_out("KNOCKBALL2", 200, 80, 98, {1, 1, 1, 1}, TextAlign::Center, more);
  EXPECT_EQ(host.hosted, 4);
  EXPECT_FALSE(font.current(title));
  EXPECT_GT(more.bounds.w, title.bounds.w);
  // A digit brings all ten: a count or a price that changes bakes nothing more.
  font.lay_out("BALL 1907", 200, 80, 98, {1, 1, 1, 1}, TextAlign::Center, part);
  EXPECT_TRUE(font.current(more));
  EXPECT_EQ(host.hosted, 4);
  // The host drops its images (another density): every layout is out of date.
  ++host.dropped;
  EXPECT_FALSE(font.current(turkish));
  host.full = true;
  font.lay_out("Güç", 200, 80, 48, {1, 1, 1, 1}, TextAlign::Center, turkish);
  EXPECT_TRUE(font.current(turkish));
  EXPECT_NE(turkish.texture, host.texture);  // no room: the font's own texture
  EXPECT_NE(turkish.texture, nullptr);
  font.set_host(nullptr);
}

bool same_vertices(const TextLayout& a, const TextLayout& b) {
  const auto same = [](const SDL_Vertex& v, const SDL_Vertex& w) {
    return v.position.x == w.position.x && v.position.y == w.position.y && v.color.r == w.color.r &&
           v.color.g == w.color.g && v.color.b == w.color.b && v.color.a == w.color.a &&
           v.tex_coord.x == w.tex_coord.x && v.tex_coord.y == w.tex_coord.y;
  };
  return a.vertices.size() == b.vertices.size() && a.indices == b.indices &&
         std::equal(a.vertices.begin(), a.vertices.end(), b.vertices.begin(), same);
}

// A fading label keeps its quads: tinting gives what laying out in the new colour gives, the
// outline fading with the text, until the colour turns from light to dark.
TEST(Font, TintingALayoutGivesTheLayoutOfTheNewColour) {
  SoftwareTarget target(8, 8);
  Font font(target.renderer(), find_font());
  const struct {
    const char* text;
    Color from, to;
    bool tints;
  } cases[] = {
      {"Roll the ball", {1, 1, 1, 1}, {1, 1, 1, 0.37f}, true},  // light: with its outline
      {"Two\nlines", {0.9f, 0.8f, 0.2f, 0.8f}, {0.9f, 0.8f, 0.2f, 0.05f}, true},
      {"Turrets 3 / 5", {0.2f, 0.1f, 0.3f, 1}, {0.2f, 0.1f, 0.3f, 0.5f}, true},  // dark: none
      {"Level 17", {1, 1, 1, 1}, {0.2f, 0.1f, 0.3f, 1}, false},
      {"", {1, 1, 1, 1}, {1, 1, 1, 0.5f}, true},
  };
  for (const auto& c : cases) {
    TextLayout tinted, fresh;
    font.lay_out(c.text, 120, 80, 20, c.from, TextAlign::Center, tinted);
    const TextLayout before = tinted;
    font.lay_out(c.text, 120, 80, 20, c.to, TextAlign::Center, fresh);
    ASSERT_EQ(Font::tint(tinted, c.to), c.tints) << c.text;
    EXPECT_TRUE(same_vertices(tinted, c.tints ? fresh : before)) << c.text;
  }
}

// The renderer leaves out a label that its reach keeps off the screen, so the reach must hold
// every glyph quad the text lays out: across past either side of its box, down from its
// middle, wrapped or not, outlined or not, in any alignment.
TEST(Font, ReachHoldsEveryGlyphOfTheLaidOutText) {
  SoftwareTarget target(8, 8);
  Font font(target.renderer(), find_font());
  const struct {
    const char* text;
    float box_w, box_h, px;
  } cases[] = {
      {"KNOCKBALL", 0, 300, 150},          // a title, centred on a point
      {"Season 1", 0, 157, 78.5f},         // a large atlas of few glyphs
      {"WWWWWWWW", 40, 20, 40},            // wide glyphs, wider than the box
      {"Ice and Fire", 60, 59, 29.5f},     // wrapped onto lines
      {"Two\nlines\nof text", 0, 10, 20},  // lines of its own, taller than the box
      {"Güç Dalgası … →", 200, 60, 18},    // beyond ASCII
      {"jy|gÅ", 0, 0, 60},                 // what reaches above and below the line
  };
  for (const auto& c : cases)
    for (const Color colour : {Color{1, 1, 1, 1}, Color{0.2f, 0.1f, 0.3f, 1}})
      for (const TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
        TextLayout layout;
        font.lay_out(c.text, c.box_w, c.box_h, c.px, colour, align, layout);
        ASSERT_FALSE(layout.vertices.empty()) << c.text;
        const SDL_FPoint reach = font.reach(c.text, c.px);
        const SDL_FRect& b = layout.bounds;
        EXPECT_GE(b.x, -reach.x) << c.text;
        EXPECT_LE(b.x + b.w, c.box_w + reach.x) << c.text;
        EXPECT_GE(b.y, c.box_h / 2 - reach.y) << c.text;
        EXPECT_LE(b.y + b.h, c.box_h / 2 + reach.y) << c.text;
      }
}

TEST(Font, RejectsAFileThatIsNotAFont) {
  SoftwareTarget target(8, 8);
  EXPECT_THROW(Font(target.renderer(), KB_SOURCE_DIR "/CMakeLists.txt"), std::runtime_error);
  EXPECT_THROW(Font(target.renderer(), KB_SOURCE_DIR "/no-such-font.ttf"), std::runtime_error);
}

}  // namespace
}  // namespace kb
