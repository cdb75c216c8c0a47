#include "app/text/font.hpp"

#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "app/headless/cpu_time.hpp"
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
// ASCII and the punctuation, which most texts keep to ("Loading…" too), come first.
constexpr std::size_t kFirstRanges = 2;

// The range holding the code point, or kRanges.size().
std::size_t range_of(char32_t cp) {
  for (std::size_t r = 0; r < kRanges.size(); ++r)
    if (cp >= kRanges[r].first && cp < kRanges[r].first + static_cast<char32_t>(kRanges[r].count))
      return r;
  return kRanges.size();
}

// The code points of these ranges.
void add_ranges(std::size_t from, std::size_t to, std::vector<char32_t>& out) {
  for (std::size_t r = from; r < to; ++r)
    for (int k = 0; k < kRanges[r].count; ++k)
      out.push_back(kRanges[r].first + static_cast<char32_t>(k));
}

// Pixel heights that atlases are baked at.
constexpr std::array kSizes{14, 20, 28, 40, 56, 80, 112, 160};
// From this height on, an atlas holds only the glyphs its texts have asked for: large glyphs
// cost the most to bake, and large texts (titles, prices) are few.
constexpr int kFewGlyphsFrom = 40;
// Below this height, an atlas of few glyphs that must grow takes ASCII and the punctuation with
// it: a screen of many labels (the menu's buttons) would otherwise bake it again for each one.
constexpr int kGrowsWholeBelow = 80;

// Where the outline's copies of a line go, in outline widths: eight around, one lower down.
constexpr SDL_FPoint kOutline[] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0},
                                   {-1, 1},  {0, 1},  {1, 1},  {0, 2}};
// The outline's width in pixels, and how far its copies reach at most.
constexpr float kMinOutline = 1, kMaxOutline = 3;
constexpr float kMaxOutlineReach = 2 * kMaxOutline;

// A light colour gets a dark outline, which fades with it.
bool is_light(Color c) {
  return c.r * 0.3f + c.g * 0.59f + c.b * 0.11f > 0.6f;
}
Color outline_colour(Color c) {
  return {0.12f, 0.09f, 0.2f, 0.9f * c.a};
}

SDL_Color vertex_colour(Color c) {
  const auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

std::vector<unsigned char> font_bytes(const std::filesystem::path& file) {
  const std::string text = read_text_file(file, "font");
  return {text.begin(), text.end()};
}

// The side the packer starts at: the smallest that holds the glyphs' boxes with a little room
// to spare, so that they are seldom packed twice.
int first_side(const stbtt_fontinfo& font, float px, const std::vector<char32_t>& glyphs,
               int oversample) {
  const float scale = stbtt_ScaleForPixelHeight(&font, px) * static_cast<float>(oversample);
  long area = 0;
  for (const char32_t cp : glyphs) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&font, static_cast<int>(cp), scale, scale, &x0, &y0, &x1, &y1);
    area += static_cast<long>(x1 - x0 + oversample) * (y1 - y0 + oversample);
  }
  int side = 256;
  while (static_cast<long>(side) * side < area + area / 4) side *= 2;
  return side;
}

}  // namespace

struct Font::Info {
  stbtt_fontinfo font;
  // In font units: the widest any glyph advances or reaches across, and the tallest any
  // reaches from top to bottom (the font's header), and a line's height.
  int widest = 0;
  int tallest = 0;
  int line = 0;
};

struct Font::Atlas {
  int px = 0;
  int width = 0, height = 0;
  SDL_Texture* texture = nullptr;
  std::vector<char32_t> held;            // the code points baked, in order ('?' always)
  std::vector<stbtt_packedchar> glyphs;  // theirs, in the same order
  SDL_FRect uv{0, 0, 1, 1};              // where the glyph image lies on the texture
  bool hosted = false;                   // the texture is the host's
  float ascent = 0;
  float line_height = 0;

  const stbtt_packedchar* find(char32_t cp) const {
    const auto it = std::lower_bound(held.begin(), held.end(), cp);
    return it != held.end() && *it == cp ? &glyphs[static_cast<std::size_t>(it - held.begin())]
                                         : nullptr;
  }
  bool holds(char32_t cp) const { return find(cp) != nullptr; }
  // The packed glyph of a code point, or of '?' when the font has none.
  const stbtt_packedchar& glyph(char32_t cp) const {
    const stbtt_packedchar* g = find(cp);
    return g ? *g : *find(U'?');
  }
  ~Atlas() {
    if (texture && !hosted) SDL_DestroyTexture(texture);
  }
};

Font::Font(SDL_Renderer* renderer, const std::filesystem::path& file)
    : renderer_(renderer), data_(font_bytes(file)), info_(std::make_unique<Info>()) {
  const int offset = stbtt_GetFontOffsetForIndex(data_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&info_->font, data_.data(), offset))
    throw std::runtime_error(file.string() + ": not a TrueType font");
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0, ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontBoundingBox(&info_->font, &x0, &y0, &x1, &y1);
  stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &gap);
  // The horizontal header's largest advance, a big-endian 16-bit number 10 bytes into it.
  const unsigned char* hhea = data_.data() + info_->font.hhea;
  info_->widest = std::max((hhea[10] << 8) | hhea[11], x1 - x0);
  info_->tallest = y1 - y0;
  info_->line = ascent - descent + gap;
}

Font::~Font() = default;

void Font::set_host(ImageHost* host) {
  // Glyph images made so far go onto the new host when they are next needed.
  atlases_.clear();
  host_ = host;
  host_generation_ = host ? host->generation() : 0;
  ++generation_;
}

void Font::forget_hosted() {
  std::erase_if(atlases_, [](const auto& entry) { return entry.second->hosted; });
  host_generation_ = host_->generation();
  ++generation_;
}

bool Font::current(const TextLayout& layout) const {
  return layout.generation == generation_ && (!host_ || host_->generation() == host_generation_);
}

Font::Atlas& Font::atlas_for(float px, const std::vector<char32_t>& text) {
  if (host_ && host_->generation() != host_generation_) forget_hosted();
  const auto it = std::find_if(kSizes.begin(), kSizes.end(),
                               [&](int s) { return static_cast<float>(s) >= px; });
  const int size = it == kSizes.end() ? kSizes.back() : *it;
  auto& slot = atlases_[size];
  // A character the font lacks draws as '?'.
  const auto lacking = [&](char32_t cp) {
    return cp >= 0x20 && !slot->holds(range_of(cp) < kRanges.size() ? cp : U'?');
  };
  if (slot && std::none_of(text.begin(), text.end(), lacking)) return *slot;
  std::vector<char32_t> glyphs = slot ? slot->held : std::vector<char32_t>{};
  if (size >= kFewGlyphsFrom) {
    glyphs.insert(glyphs.end(), {U'?', U' '});
    for (const char32_t cp : text)
      if (cp >= 0x20 && range_of(cp) < kRanges.size()) glyphs.push_back(cp);
    // Numbers change (prices, counts): a digit brings all ten.
    if (std::any_of(text.begin(), text.end(), [](char32_t cp) { return cp >= U'0' && cp <= U'9'; }))
      for (char32_t d = U'0'; d <= U'9'; ++d) glyphs.push_back(d);
    if (slot && size < kGrowsWholeBelow) add_ranges(0, kFirstRanges, glyphs);
  } else {
    // ASCII and the punctuation alone, a third of the glyphs, until a text needs more.
    const bool all = slot || std::any_of(text.begin(), text.end(), [](char32_t cp) {
                       return cp >= 0x20 && range_of(cp) >= kFirstRanges;
                     });
    add_ranges(0, all ? kRanges.size() : kFirstRanges, glyphs);
  }
  std::sort(glyphs.begin(), glyphs.end());
  glyphs.erase(std::unique(glyphs.begin(), glyphs.end()), glyphs.end());
  if (slot) ++generation_;  // layouts on the glyphs held before are out of date
  slot = make_atlas(size, std::move(glyphs));
  return *slot;
}

std::unique_ptr<Font::Atlas> Font::make_atlas(int size, std::vector<char32_t> glyphs) {
  const double start = cpu_ms();
  auto atlas = std::make_unique<Atlas>();
  atlas->px = size;
  atlas->held = std::move(glyphs);
  std::vector<int> codepoints(atlas->held.begin(), atlas->held.end());
  atlas->glyphs.resize(codepoints.size());
  stbtt_pack_range range{};
  range.font_size = static_cast<float>(size);
  range.array_of_unicode_codepoints = codepoints.data();
  range.num_chars = static_cast<int>(codepoints.size());
  range.chardata_for_range = atlas->glyphs.data();
  const int oversample = size < 40 ? 2 : 1;
  std::vector<unsigned char> alpha;
  for (int side = first_side(info_->font, range.font_size, atlas->held, oversample);; side *= 2) {
    alpha.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, alpha.data(), side, side, 0, 1, nullptr)) break;
    stbtt_PackSetOversampling(&pack, static_cast<unsigned>(oversample),
                              static_cast<unsigned>(oversample));
    const int ok = stbtt_PackFontRanges(&pack, data_.data(), 0, &range, 1);
    stbtt_PackEnd(&pack);
    atlas->width = atlas->height = side;
    if (ok || side >= 4096) break;
  }
  // Only the rows the glyphs were packed into, and a clear one below them.
  int used = 0;
  for (const stbtt_packedchar& g : atlas->glyphs) used = std::max(used, int{g.y1} + 1);
  atlas->height = std::min(atlas->height, used);
  std::vector<Uint32> rgba(static_cast<std::size_t>(atlas->width * atlas->height));
  for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = 0x00FFFFFFu | (Uint32{alpha[i]} << 24);
  atlas->hosted =
      host_ && host_->host(atlas->width, atlas->height, rgba.data(), atlas->texture, atlas->uv);
  if (!atlas->hosted)
    atlas->texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STATIC, atlas->width, atlas->height);
  if (atlas->texture && !atlas->hosted) {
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
  return atlas;
}

SDL_FPoint Font::reach(std::string_view utf8, float px) const {
  int characters = 0, lines = 1;
  for (const char c : utf8) {
    characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // not a continuation byte
    lines += c == ' ' || c == '\n';                                // a line may end at each
  }
  const float scale = stbtt_ScaleForPixelHeight(&info_->font, px);
  const float across = static_cast<float>((characters + 1) * info_->widest) * scale;
  const float down = static_cast<float>(lines * info_->line) * scale / 2 +
                     static_cast<float>(info_->tallest) * scale;
  return {across + kMaxOutlineReach, down + kMaxOutlineReach};
}

float Font::line_width(const Atlas& a, const std::vector<char32_t>& line, float px) {
  float w = 0;
  for (char32_t cp : line) w += a.glyph(cp).xadvance;
  return w * px / static_cast<float>(a.px);
}

float Font::measure(std::string_view utf8, float px) {
  const auto text = decode_utf8(utf8);
  return line_width(atlas_for(px, text), text, px);
}

std::vector<std::vector<char32_t>> Font::wrap(const Atlas& a, const std::vector<char32_t>& text,
                                              float px, float width) {
  std::vector<std::vector<char32_t>> lines(1);
  std::size_t last_space = std::string_view::npos;
  for (char32_t cp : text) {
    auto& line = lines.back();
    if (cp == U'\n') {
      lines.emplace_back();
      last_space = std::string_view::npos;
      continue;
    }
    if (cp == U' ') last_space = line.size();
    line.push_back(cp);
    if (width > 0 && last_space != std::string_view::npos && line_width(a, line, px) > width) {
      std::vector<char32_t> rest(line.begin() + static_cast<std::ptrdiff_t>(last_space) + 1,
                                 line.end());
      line.resize(last_space);
      lines.push_back(std::move(rest));
      last_space = std::string_view::npos;
    }
  }
  return lines;
}

int Font::lay_out_line(const Atlas& a, const std::vector<char32_t>& line, SDL_FPoint baseline,
                       float px, Color color, TextLayout& out) {
  const float s = px / static_cast<float>(a.px);
  const SDL_Color c = vertex_colour(color);
  int quads = 0;
  // From the glyph image's pixels to the texture's 0..1.
  const float iw = a.uv.w / static_cast<float>(a.width), ih = a.uv.h / static_cast<float>(a.height);
  float x = 0;
  for (char32_t cp : line) {
    const stbtt_packedchar& g = a.glyph(cp);
    // The glyph's quad as stbtt_GetPackedQuad makes it, from the glyph's own record.
    const stbtt_aligned_quad q{x + g.xoff,  g.yoff,  a.uv.x + g.x0 * iw, a.uv.y + g.y0 * ih,
                               x + g.xoff2, g.yoff2, a.uv.x + g.x1 * iw, a.uv.y + g.y1 * ih};
    x += g.xadvance;
    if (cp == U' ') continue;
    const int base = static_cast<int>(out.vertices.size());
    auto corner = [&](float qx, float qy, float u, float v) {
      out.vertices.push_back({{baseline.x + qx * s, baseline.y + qy * s}, c, {u, v}});
    };
    corner(q.x0, q.y0, q.s0, q.t0);
    corner(q.x1, q.y0, q.s1, q.t0);
    corner(q.x1, q.y1, q.s1, q.t1);
    corner(q.x0, q.y1, q.s0, q.t1);
    out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    ++quads;
  }
  return quads;
}

void Font::lay_out(std::string_view utf8, float box_w, float box_h, float px, Color color,
                   TextAlign align, TextLayout& out) {
  out.vertices.clear();
  out.indices.clear();
  out.texture = nullptr;
  out.bounds = {0, 0, 0, 0};
  out.line_quads.clear();
  out.outlined = is_light(color);
  if (!(px > 0.5f) || utf8.empty()) {
    out.generation = generation_;
    return;
  }
  const auto text = decode_utf8(utf8);
  const Atlas& a = atlas_for(px, text);
  const auto lines = wrap(a, text, px, box_w);
  out.generation = generation_;
  if (!a.texture) return;
  out.texture = a.texture;
  const float s = px / static_cast<float>(a.px);
  const float line_h = a.line_height * s;
  float top = (box_h - line_h * static_cast<float>(lines.size())) * 0.5f;
  for (const auto& line : lines) {
    const float w = line_width(a, line, px);
    float x = 0;
    if (align == TextAlign::Center) x += (box_w - w) * 0.5f;
    if (align == TextAlign::Right) x += box_w - w;
    const SDL_FPoint baseline{x, top + a.ascent * s};
    if (out.outlined) {
      // A dark outline all round, heavier below: light text reads on any backdrop.
      const float d = std::clamp(px * 0.04f, kMinOutline, kMaxOutline);
      for (const SDL_FPoint o : kOutline)
        lay_out_line(a, line, {baseline.x + o.x * d, baseline.y + o.y * d}, px,
                     outline_colour(color), out);
    }
    out.line_quads.push_back(lay_out_line(a, line, baseline, px, color, out));
    top += line_h;
  }
  if (out.vertices.empty()) return;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const SDL_Vertex& v : out.vertices)
    x0 = std::min(x0, v.position.x), y0 = std::min(y0, v.position.y),
    x1 = std::max(x1, v.position.x), y1 = std::max(y1, v.position.y);
  out.bounds = {x0, y0, x1 - x0, y1 - y0};
}

bool Font::tint(TextLayout& layout, Color color) {
  if (is_light(color) != layout.outlined) return false;
  const SDL_Color main = vertex_colour(color), outline = vertex_colour(outline_colour(color));
  std::size_t v = 0;
  const auto paint = [&](std::size_t quads, SDL_Color c) {
    for (const std::size_t end = v + 4 * quads; v < end; ++v) layout.vertices[v].color = c;
  };
  for (const int quads : layout.line_quads) {
    if (layout.outlined) paint(std::size(kOutline) * static_cast<std::size_t>(quads), outline);
    paint(static_cast<std::size_t>(quads), main);
  }
  return true;
}

void Font::draw(art::Painter& painter, std::string_view utf8, const SDL_FRect& box, float px,
                Color color, TextAlign align) {
  TextLayout layout;
  lay_out(utf8, box.w, box.h, px, color, align, layout);
  if (layout.texture)
    painter.triangles(layout.texture, layout.vertices, layout.indices,
                      art::Affine::moved({box.x, box.y}));
}

}  // namespace kb
