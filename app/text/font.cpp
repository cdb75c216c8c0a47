#include "app/text/font.hpp"

#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <stdexcept>

#include "app/cpu_time.hpp"
#include "app/text/utf8.hpp"
#include "platform/assets/json_text.hpp"

namespace kb {

namespace {

struct Range {
  char32_t first;
  int count;
};
// ASCII, dashes, quotes, bullet and ellipsis, Latin-1, Latin Extended-A (ç ğ ı İ ö ş ü and
// their capitals), the euro sign and arrows.
// The browser build's font keeps only these glyphs (web/CMakeLists.txt).
constexpr std::array kRanges{Range{0x20, 0x5F}, Range{0x2013, 0x14}, Range{0xA0, 0xE0},
                             Range{0x20AC, 1}, Range{0x2190, 4}};
// ASCII and the punctuation, which most texts keep to, are baked first; the other ranges only
// once a text needs one of their glyphs.
constexpr std::size_t kFirstRanges = 2;

// The range of kRanges that holds the code point, or kRanges.size().
std::size_t range_of(char32_t cp) {
  std::size_t r = 0;
  while (r < kRanges.size() && !(cp >= kRanges[r].first &&
                                 cp < kRanges[r].first + static_cast<char32_t>(kRanges[r].count)))
    ++r;
  return r;
}
// Pixel heights that atlases are baked at.
constexpr std::array kSizes{14, 20, 28, 40, 56, 80, 112, 160};

std::vector<unsigned char> read_file(const std::filesystem::path& file) {
  const std::string text = read_text_file(file, "font");
  return {text.begin(), text.end()};
}

bool beyond_first_ranges(const std::vector<char32_t>& text) {
  return std::any_of(text.begin(), text.end(), [](char32_t cp) {
    const std::size_t r = range_of(cp);
    return r >= kFirstRanges && r < kRanges.size();
  });
}

// The side the packer starts at: the smallest that holds the glyphs' boxes with a little room
// to spare, so that they are seldom packed twice.
int first_side(const stbtt_fontinfo& font, std::span<const stbtt_pack_range> ranges,
               int oversample) {
  long area = 0;
  for (const stbtt_pack_range& range : ranges) {
    const float scale =
        stbtt_ScaleForPixelHeight(&font, range.font_size) * static_cast<float>(oversample);
    for (int k = 0; k < range.num_chars; ++k) {
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      stbtt_GetCodepointBitmapBox(&font, range.first_unicode_codepoint_in_range + k, scale, scale,
                                  &x0, &y0, &x1, &y1);
      area += static_cast<long>(x1 - x0 + oversample) * (y1 - y0 + oversample);
    }
  }
  int side = 256;
  while (static_cast<long>(side) * side < area + area / 4) side *= 2;
  return side;
}

}  // namespace

struct Font::Info {
  stbtt_fontinfo font;
};

struct Font::Atlas {
  int px = 0;
  std::size_t ranges = 0;  // kRanges baked, from the first
  int width = 0, height = 0;
  SDL_Texture* texture = nullptr;
  std::array<std::vector<stbtt_packedchar>, kRanges.size()> glyphs;
  float ascent = 0;
  float line_height = 0;

  // The packed glyph of a code point, or of '?' when the font has none.
  const stbtt_packedchar& glyph(char32_t cp) const {
    const std::size_t r = range_of(cp);
    if (r < ranges) return glyphs[r][cp - kRanges[r].first];
    return glyphs[0]['?' - 0x20];
  }
  ~Atlas() {
    if (texture) SDL_DestroyTexture(texture);
  }
};

Font::Font(SDL_Renderer* renderer, const std::filesystem::path& file)
    : renderer_(renderer), data_(read_file(file)), info_(std::make_unique<Info>()) {
  const int offset = stbtt_GetFontOffsetForIndex(data_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&info_->font, data_.data(), offset))
    throw std::runtime_error(file.string() + ": not a TrueType font");
}

Font::~Font() = default;

Font::Atlas& Font::atlas_for(float px, bool all_ranges) {
  const auto it = std::find_if(kSizes.begin(), kSizes.end(),
                               [&](int s) { return static_cast<float>(s) >= px; });
  const int size = it == kSizes.end() ? kSizes.back() : *it;
  auto& slot = atlases_[size];
  const std::size_t wanted = all_ranges ? kRanges.size() : kFirstRanges;
  if (slot && slot->ranges >= wanted) return *slot;
  // A smaller atlas of this size may still be drawn from in this frame: it is kept.
  if (slot) retired_.push_back(std::move(slot));
  const double start = cpu_ms();
  auto atlas = std::make_unique<Atlas>();
  atlas->px = size;
  atlas->ranges = wanted;
  std::array<stbtt_pack_range, kRanges.size()> ranges{};
  for (std::size_t r = 0; r < wanted; ++r) {
    atlas->glyphs[r].resize(static_cast<std::size_t>(kRanges[r].count));
    ranges[r].font_size = static_cast<float>(size);
    ranges[r].first_unicode_codepoint_in_range = static_cast<int>(kRanges[r].first);
    ranges[r].num_chars = kRanges[r].count;
    ranges[r].chardata_for_range = atlas->glyphs[r].data();
  }
  const int oversample = size < 40 ? 2 : 1;
  int side = first_side(info_->font, std::span(ranges).first(wanted), oversample);
  std::vector<unsigned char> alpha;
  for (;; side *= 2) {
    alpha.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, alpha.data(), side, side, 0, 1, nullptr)) break;
    stbtt_PackSetOversampling(&pack, static_cast<unsigned>(oversample),
                              static_cast<unsigned>(oversample));
    const int ok =
        stbtt_PackFontRanges(&pack, data_.data(), 0, ranges.data(), static_cast<int>(wanted));
    stbtt_PackEnd(&pack);
    atlas->width = atlas->height = side;
    if (ok || side >= 4096) break;
  }
  std::vector<Uint32> rgba(alpha.size());
  for (std::size_t i = 0; i < alpha.size(); ++i) rgba[i] = 0x00FFFFFFu | (Uint32{alpha[i]} << 24);
  atlas->texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                     atlas->width, atlas->height);
  if (atlas->texture) {
    SDL_UpdateTexture(atlas->texture, nullptr, rgba.data(), atlas->width * 4);
    SDL_SetTextureBlendMode(atlas->texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(atlas->texture, SDL_ScaleModeLinear);
  }
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &gap);
  const float scale = stbtt_ScaleForPixelHeight(&info_->font, static_cast<float>(size));
  atlas->ascent = static_cast<float>(ascent) * scale;
  atlas->line_height = static_cast<float>(ascent - descent + gap) * scale;
  bake_ms_ += cpu_ms() - start;
  slot = std::move(atlas);
  return *slot;
}

float Font::line_width(const std::vector<char32_t>& line, float px) {
  const Atlas& a = atlas_for(px, beyond_first_ranges(line));
  float w = 0;
  for (char32_t cp : line) w += a.glyph(cp).xadvance;
  return w * px / static_cast<float>(a.px);
}

float Font::measure(std::string_view utf8, float px) {
  return line_width(decode_utf8(utf8), px);
}

std::vector<std::vector<char32_t>> Font::wrap(std::string_view utf8, float px, float width) {
  std::vector<std::vector<char32_t>> lines(1);
  std::size_t last_space = std::string_view::npos;
  for (char32_t cp : decode_utf8(utf8)) {
    auto& line = lines.back();
    if (cp == U'\n') {
      lines.emplace_back();
      last_space = std::string_view::npos;
      continue;
    }
    if (cp == U' ') last_space = line.size();
    line.push_back(cp);
    if (width > 0 && last_space != std::string_view::npos && line_width(line, px) > width) {
      std::vector<char32_t> rest(line.begin() + static_cast<std::ptrdiff_t>(last_space) + 1,
                                 line.end());
      line.resize(last_space);
      lines.push_back(std::move(rest));
      last_space = std::string_view::npos;
    }
  }
  return lines;
}

void Font::draw_line(art::Painter& painter, const std::vector<char32_t>& line, SDL_FPoint baseline,
                     float px, Color color) {
  Atlas& a = atlas_for(px, beyond_first_ranges(line));
  if (!a.texture) return;
  const float s = px / static_cast<float>(a.px);
  const auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255); };
  const SDL_Color c{byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  float x = 0;
  for (char32_t cp : line) {
    const stbtt_packedchar& g = a.glyph(cp);
    // The glyph's quad as stbtt_GetPackedQuad makes it, from the glyph's own record.
    const float iw = 1.0f / static_cast<float>(a.width), ih = 1.0f / static_cast<float>(a.height);
    const stbtt_aligned_quad q{x + g.xoff,  g.yoff,  g.x0 * iw, g.y0 * ih,
                               x + g.xoff2, g.yoff2, g.x1 * iw, g.y1 * ih};
    x += g.xadvance;
    if (cp == U' ') continue;
    const int base = static_cast<int>(vertices.size());
    auto corner = [&](float qx, float qy, float u, float v) {
      vertices.push_back({{baseline.x + qx * s, baseline.y + qy * s}, c, {u, v}});
    };
    corner(q.x0, q.y0, q.s0, q.t0);
    corner(q.x1, q.y0, q.s1, q.t0);
    corner(q.x1, q.y1, q.s1, q.t1);
    corner(q.x0, q.y1, q.s0, q.t1);
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  painter.textured(a.texture, vertices, indices);
}

namespace {

// Where the outline's copies of a line go, in outline widths: eight around, one lower down.
constexpr SDL_FPoint kOutline[] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0},
                                   {-1, 1},  {0, 1},  {1, 1},  {0, 2}};

}  // namespace

void Font::draw(art::Painter& painter, std::string_view utf8, const SDL_FRect& box, float px,
                Color color, TextAlign align) {
  if (!(px > 0.5f) || utf8.empty()) return;
  const auto lines = wrap(utf8, px, box.w);
  const Atlas& a = atlas_for(px);
  const float s = px / static_cast<float>(a.px);
  const float line_h = a.line_height * s;
  float top = box.y + (box.h - line_h * static_cast<float>(lines.size())) * 0.5f;
  const bool light = color.r * 0.3f + color.g * 0.59f + color.b * 0.11f > 0.6f;
  for (const auto& line : lines) {
    const float w = line_width(line, px);
    float x = box.x;
    if (align == TextAlign::Center) x += (box.w - w) * 0.5f;
    if (align == TextAlign::Right) x += box.w - w;
    const SDL_FPoint baseline{x, top + a.ascent * s};
    if (light) {
      // A dark outline all round, heavier below: light text reads on any backdrop.
      const float d = std::clamp(px * 0.04f, 1.0f, 3.0f);
      const Color dark{0.12f, 0.09f, 0.2f, 0.9f * color.a};
      for (const SDL_FPoint o : kOutline)
        draw_line(painter, line, {baseline.x + o.x * d, baseline.y + o.y * d}, px, dark);
    }
    draw_line(painter, line, baseline, px, color);
    top += line_h;
  }
}

}  // namespace kb
