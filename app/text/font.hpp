#pragma once

#include <SDL.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "app/art/painter.hpp"

namespace kb {

enum class TextAlign { Left, Center, Right };

// Text from one TrueType font, drawn from glyph atlases baked on demand at a few pixel sizes
// (the nearest one at or above the size asked for, so text stays sharp at any scale), with
// ASCII alone until a text needs more. Covers
// Latin-1 and Latin Extended-A (Turkish included) and common punctuation; other characters
// draw as '?'.
class Font {
 public:
  // Throws std::runtime_error naming the file when it cannot be read or is not a font.
  Font(SDL_Renderer* renderer, const std::filesystem::path& file);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Width in pixels of one line of text at this pixel height.
  float measure(std::string_view utf8, float px);
  // Draws text into a screen box: lines wrapped at spaces to the box's width, aligned
  // horizontally, the block centred vertically. A light colour gets a dark outline.
  void draw(art::Painter& painter, std::string_view utf8, const SDL_FRect& box, float px,
            Color color, TextAlign align);

  // Milliseconds spent baking glyph atlases, in all.
  double bake_ms() const { return bake_ms_; }

 private:
  struct Atlas;
  // The atlas of the size for px, with every range baked or at least the first ones.
  Atlas& atlas_for(float px, bool all_ranges = false);
  std::vector<std::vector<char32_t>> wrap(std::string_view utf8, float px, float width);
  float line_width(const std::vector<char32_t>& line, float px);
  void draw_line(art::Painter& painter, const std::vector<char32_t>& line, SDL_FPoint baseline,
                 float px, Color color);

  SDL_Renderer* renderer_;
  std::vector<unsigned char> data_;
  struct Info;
  std::unique_ptr<Info> info_;
  std::map<int, std::unique_ptr<Atlas>> atlases_;
  std::vector<std::unique_ptr<Atlas>> retired_;  // replaced by fuller ones, kept while drawn
  double bake_ms_ = 0;
};

}  // namespace kb
