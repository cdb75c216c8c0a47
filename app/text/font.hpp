// app/text: fonts laid out into glyphs, and UTF-8 decoded.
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

// Textures a font may put its glyph images on, so that text draws in one batch with whatever
// else is on them (the sprite atlas).
class ImageHost {
 public:
  virtual ~ImageHost() = default;
  // Places an image of w x h unpremultiplied ARGB pixels: its texture and where on it it lies
  // (0..1); false when there is no room for it.
  virtual bool host(int w, int h, const Uint32* pixels, SDL_Texture*& texture, SDL_FRect& uv) = 0;
  // Changes whenever the images placed so far are gone.
  virtual long generation() const = 0;
};

// A text laid out once: its glyph quads, placed against the top left of its box, kept for as
// long as the font's glyph images it points into last.
struct TextLayout {
  SDL_Texture* texture = nullptr;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  SDL_FRect bounds{0, 0, 0, 0};  // of the quads, against the box's top left
  long generation = -1;
  // The glyph quads of each line, whose vertices follow one another line by line, each line's
  // outline copies (when it has them) before the line itself: what a new colour re-tints.
  std::vector<int> line_quads;
  bool outlined = false;
};

// Text from one TrueType font, drawn from glyph atlases baked on demand at a few pixel sizes
// (the nearest one at or above the size asked for, so text stays sharp at any scale). Covers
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
  // How far the text laid out at this pixel height can reach at most, outline included, by
  // the font's own metrics, with no glyph baked: across, any of its lines past either side of
  // its box; down, from the middle of its box.
  SDL_FPoint reach(std::string_view utf8, float px) const;
  // Lays text out in a box of this size: lines wrapped at spaces to the box's width, aligned
  // horizontally, the block centred vertically. A light colour gets a dark outline.
  void lay_out(std::string_view utf8, float box_w, float box_h, float px, Color color,
               TextAlign align, TextLayout& out);
  // Whether a layout still points at the font's glyph images.
  bool current(const TextLayout& layout) const;
  // Gives a layout another colour, the same vertices as laying it out in that colour would
  // make; false, with the layout as it was, when the colour needs another layout (a light
  // colour has an outline, a dark one none).
  static bool tint(TextLayout& layout, Color color);
  // Lays text out in a screen box and draws it.
  void draw(art::Painter& painter, std::string_view utf8, const SDL_FRect& box, float px,
            Color color, TextAlign align);
  // Glyph images go onto the host's textures where they fit (null: the font's own). The host
  // must outlive the font or be taken away first.
  void set_host(ImageHost* host);

  // Milliseconds spent baking glyph atlases, in all.
  double bake_ms() const { return bake_ms_; }

 private:
  struct Atlas;
  // The glyphs at the size for px, with those the text needs.
  Atlas& atlas_for(float px, const std::vector<char32_t>& text);
  std::unique_ptr<Atlas> make_atlas(int size, std::vector<char32_t> glyphs);
  std::vector<std::vector<char32_t>> wrap(const Atlas& atlas, const std::vector<char32_t>& text,
                                          float px, float width);
  float line_width(const Atlas& atlas, const std::vector<char32_t>& line, float px);
  // Returns the glyph quads it added.
  int lay_out_line(const Atlas& atlas, const std::vector<char32_t>& line, SDL_FPoint baseline,
                   float px, Color color, TextLayout& out);
  void forget_hosted();

  SDL_Renderer* renderer_;
  std::vector<unsigned char> data_;
  struct Info;
  std::unique_ptr<Info> info_;
  std::map<int, std::unique_ptr<Atlas>> atlases_;
  ImageHost* host_ = nullptr;
  long host_generation_ = 0;
  long generation_ = 0;  // changes whenever glyph images are dropped
  double bake_ms_ = 0;
};

}  // namespace kb
