/*
 * Tests text from bytes to pixels: UTF-8 decoding first, then glyphs drawn by a Font into a small
 * software target. The font tests compare whole images returned by the render helper, so they need
 * no stored reference pictures. The font and its target are reused between calls, which lets a
 * test see whether earlier text changes later text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/paths.hpp"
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
  // The letter before the cut sequence survives, and the lone lead byte becomes exactly one
  // replacement character.
  EXPECT_EQ(decode_utf8("a\xC3"), (std::vector<char32_t>{U'a', 0xFFFD}));
}

// The pixels a text leaves on a cleared 200x80 target.
std::vector<Uint32> render(Font& font, SoftwareTarget& target, const std::string& text) {
  // Without this clear, the previous text would remain under the new one and spoil the
  // comparisons.
  SDL_SetRenderDrawColor(target.renderer(), 0, 0, 0, 255);
  SDL_RenderClear(target.renderer());
  {
    art::Painter painter(target.renderer());
    font.draw(painter, text, {0, 0, 200, 80}, 48, {1, 1, 1, 1}, TextAlign::Center);
  }
  // SDL may queue draw calls, so they are flushed before the pixels are read.
  SDL_RenderFlush(target.renderer());
  // Pixels are stored row by row: (5, 2) lands at index 2 * 200 + 5 = 405.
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
  // A letter the font lacks could come out as a question mark or as nothing, so both images serve
  // as counterexamples.
  const auto unknown = render(font, target, "?");
  const auto blank = render(font, target, " ");
  for (const std::string letter : {"ü", "ç", "ğ", "ş", "İ", "ı", "Ö"}) {
    const auto drawn = render(font, target, letter);
    EXPECT_NE(drawn, blank) << letter;
    EXPECT_NE(drawn, unknown) << letter;
  }
  EXPECT_GT(font.measure("Güç Dalgası", 32), font.measure("Güç", 32));
}

// ASCII is baked first and the other ranges once a text needs them: a text looks the same
// from either atlas.
TEST(Font, DrawsTheSameBeforeAndAfterTheOtherRangesAreBaked) {
  const auto file = find_font();
  ASSERT_FALSE(file.empty()) << "DejaVu Sans is not installed";
  SoftwareTarget target(200, 80);
  Font font(target.renderer(), file);
  const auto before = render(font, target, "Play…");
  const float width = font.measure("Play…", 48);
  // The image is dropped; this call matters only for what it makes the shared font load.
  render(font, target, "Güç");
  EXPECT_EQ(render(font, target, "Play…"), before);
  EXPECT_EQ(font.measure("Play…", 48), width);
}

TEST(Font, RejectsAFileThatIsNotAFont) {
  SoftwareTarget target(8, 8);
  // The first path exists but holds plain text, the second names no font file; the constructor
  // must throw for both.
  EXPECT_THROW(Font(target.renderer(), KB_SOURCE_DIR "/CMakeLists.txt"), std::runtime_error);
  EXPECT_THROW(Font(target.renderer(), KB_SOURCE_DIR "/no-such-font.ttf"), std::runtime_error);
}

}  // namespace
}  // namespace kb
