#include "app/render/atlas.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>

#include "app/headless/cpu_time.hpp"

namespace kb {

namespace {

constexpr int kSizeSteps = 64;   // sizes are baked in steps of 1/64 of an octave
constexpr int kScaleSteps = 32;  // scales in steps of 1/32 of an octave
// While a part grows or shrinks (a panel popping up) it is drawn from coarser steps, baked at
// their upper end, until it holds still at one step for a few frames.
constexpr int kCoarseSteps = 1;
constexpr int kStillFrames = 10;
constexpr long kChangingFrames = 30;  // a part that missed its step this recently changes
constexpr long kForgetFrames = 120;   // large parts not drawn for this long are forgotten
constexpr int kMaxImage = 768;        // the largest part baked into an image, in pixels a side
constexpr int kPageSide = 2048;
constexpr int kMaxPages = 1;
constexpr int kWhiteSide = 8;    // the plain shapes' white texel's block, in pixels a side
constexpr int kChunkSide = 256;  // large parts are kept in pieces of about this many pixels
constexpr std::size_t kChunkTriangles = 64;  // and at least this many triangles
constexpr float kMargin = 0.25f;  // drawings may reach this far past their box, on each side
// A large part's piece with at least a triangle for this many of its pixels (a ragged crust of
// grass) is baked into an image: a quad costs each frame far less than its triangles.
constexpr float kPixelsPerTriangle = 256;
constexpr std::size_t kRunParts = 16;  // a still sprite's parts are passed over this many at once

// std::round (halves away from zero) for every float, inline: the page's C library rounds in
// a call of its own, and every image on the screen is rounded onto whole pixels each frame.
float rounded(float v) {
  const float whole = std::trunc(v);
  return std::abs(v - whole) >= 0.5f ? whole + std::copysign(1.0f, v) : whole;
}
// What std::lround gives for a step: each part drawn afresh looks its step up every frame.
int step_of(float v, int steps) {
  return static_cast<int>(rounded(std::log2(v) * static_cast<float>(steps)));
}
int step_above(float v, int steps) {
  return static_cast<int>(std::ceil(std::log2(v) * static_cast<float>(steps) - 1e-4f));
}
float value_of(int step, int steps) {
  return std::exp2(static_cast<float>(step) / static_cast<float>(steps));
}

// Takes the triangles a painter makes instead of drawing them.
class Collect : public art::Canvas {
 public:
  void triangles(SDL_Texture*, std::span<const SDL_Vertex> v, std::span<const int> i) override {
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), v.begin(), v.end());
    for (int k : i) indices.push_back(base + k);
  }
  void fill(const SDL_FRect&, Color) override {}
  void clip(const SDL_Rect*) override {}

  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};

// The triangles of a drawing in its pixel space: local units scaled, y down, origin kept.
Collect tessellate(art::SpritePart::Draw draw, Vec2 size, float scale, float time) {
  Collect out;
  {
    art::Painter painter(out);
    painter.set_transform({scale, 0, 0, -scale, 0, 0});
    draw(painter, size, time);
  }
  return out;
}

Uint32 unpremultiplied(Uint32 v) {
  const Uint32 a = v >> 24;
  if (a == 0) return 0;
  const auto channel = [&](int shift) {
    const Uint32 c = (v >> shift) & 0xFF;
    return std::min<Uint32>(255, (c * 255 + a / 2) / a) << shift;
  };
  return (a << 24) | channel(16) | channel(8) | channel(0);
}

// Clear pixels take the colour of their drawn neighbours, so that filtering at a part's
// edge blends towards its own colour, not towards black.
void bleed(std::vector<Uint32>& px, int w, int h) {
  const std::vector<Uint32> src = px;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (src[static_cast<std::size_t>(y * w + x)] >> 24) continue;
      Uint32 r = 0, g = 0, b = 0, n = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          const Uint32 v = src[static_cast<std::size_t>(ny * w + nx)];
          if (!(v >> 24)) continue;
          r += (v >> 16) & 0xFF, g += (v >> 8) & 0xFF, b += v & 0xFF, ++n;
        }
      if (n) px[static_cast<std::size_t>(y * w + x)] = ((r / n) << 16) | ((g / n) << 8) | (b / n);
    }
}

}  // namespace

struct SpriteAtlas::Baked {
  struct Piece {
    SDL_FRect bounds;                // in the part's pixel space
    SDL_Texture* texture = nullptr;  // null: plain triangles
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
  };
  Vec2 size;  // what it was baked at
  float scale = 1;
  long last_used = 0;         // the frame it was last drawn in
  bool images = false;        // some pieces are images on the atlas's pages
  std::vector<Piece> pieces;  // none: the drawing draws nothing
};

struct SpriteAtlas::Page {
  struct Shelf {
    int y, height, x;
  };
  SDL_Texture* texture = nullptr;
  std::vector<Shelf> shelves;
  int next_y = 0;
  ~Page() {
    if (texture) SDL_DestroyTexture(texture);
  }
};

std::size_t SpriteAtlas::InstanceHash::operator()(const Instance& i) const {
  return std::hash<const void*>()(i.object) * 31u + static_cast<std::size_t>(i.part);
}

std::size_t SpriteAtlas::KeyHash::operator()(const Key& k) const {
  std::size_t h = std::hash<art::SpritePart::Draw>()(k.draw);
  for (int v : {k.size_x, k.size_y, k.scale, int{k.coarse}}) h = h * 1000003u ^ std::hash<int>()(v);
  return h;
}

SpriteAtlas::SpriteAtlas(SDL_Renderer* renderer) : renderer_(renderer) {}

SpriteAtlas::~SpriteAtlas() {
  pages_.clear();
  if (scratch_renderer_) SDL_DestroyRenderer(scratch_renderer_);
  SDL_FreeSurface(scratch_);
}

void SpriteAtlas::begin_frame(float width, float height) {
  // The pages filled up in the last frame, which may have drawn from them to its end.
  if (full_) clear();
  screen_ = {0, 0, width, height};
  frame_bake_ms_ = 0;
  // While parts wait for a later frame the atlas is still being baked: what first shows in the
  // next frame is baked as it stands, not taken for something that has just come into sight.
  if (deferred_) started_at_ = frame_ + 1;
  deferred_ = false;
  if (++frame_ % kForgetFrames) return;
  ++epoch_;
  // Triangles kept for large parts free their memory; an image's place in the atlas is only
  // given back when the atlas starts afresh, so images stay.
  std::erase_if(baked_, [&](const auto& e) {
    return !e.second.images && frame_ - e.second.last_used > kForgetFrames;
  });
  std::erase_if(seen_, [&](const auto& e) { return frame_ - e.second.frame > kChangingFrames; });
  std::erase_if(sprites_, [&](const auto& e) { return frame_ - e.second.used > kForgetFrames; });
}

void SpriteAtlas::clear() {
  full_ = false;
  ++epoch_;
  baked_.clear();
  pages_.clear();
  seen_.clear();
  ++generation_;
  ++version_;
  started_at_ = frame_ + 1;
}

bool SpriteAtlas::host(int w, int h, const Uint32* pixels, SDL_Texture*& texture, SDL_FRect& uv) {
  Page* page = nullptr;
  SDL_Rect slot;
  if (!place_image(w, h, page, slot)) return false;
  SDL_UpdateTexture(page->texture, &slot, pixels, w * 4);
  ++version_;
  texture = page->texture;
  const float side = kPageSide;
  uv = {static_cast<float>(slot.x) / side, static_cast<float>(slot.y) / side,
        static_cast<float>(w) / side, static_cast<float>(h) / side};
  return true;
}

SpriteAtlas::Stats SpriteAtlas::stats() const {
  Stats s;
  s.pages = static_cast<int>(pages_.size());
  s.texture_bytes = pages_.size() * kPageSide * kPageSide * 4;
  for (const auto& [key, baked] : baked_) {
    if (baked.images) ++s.images;
    if (!baked.images && !baked.pieces.empty()) ++s.meshes;
  }
  for (const auto& entry : live_) s.live += entry.second;
  s.bake_ms = bake_ms();
  return s;
}

void SpriteAtlas::draw(art::Painter& painter, std::string_view name, const art::SpriteFrame& frame,
                       const art::SpriteStyle& style, const void* object) {
  SDL_FPoint moved;
  Sprite *own = nullptr, *kept = nullptr;
  const std::vector<art::SpritePart>& parts =
      parts_of(name, frame, style.time, object, moved, own, kept);
  if (own && own->found.size() < parts.size()) own->found.resize(parts.size());
  const Color old_tint = painter.tint();
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (kept && i % kRunParts == 0 && !run_on_screen(kept->runs[i / kRunParts], moved)) {
      i += kRunParts - 1;  // the run's other parts: none of them could reach the screen
      continue;
    }
    // The screen is asked before the tint: most parts of a run that reaches it are off it.
    if (kept && kept->resolved[i].baked && kept->resolved[i].epoch == epoch_) {
      Resolved& r = kept->resolved[i];
      art::Affine place = r.place;
      place.tx += moved.x;
      place.ty += moved.y;
      if (!on_screen({place.tx, place.ty}, r.reach)) continue;
      const Color tint = art::times(style.tint, parts[i].tint);
      if (!(tint.a > 0)) continue;
      painter.set_tint(tint);
      r.baked->last_used = frame_;
      draw_kept(painter, r, place);
      continue;
    }
    const SDL_FPoint centre = parts[i].place.apply({0, 0});
    const float reach = kept ? kept->resolved[i].reach : reach_of(parts[i]);
    // Unseen: not even baked (nor copied: most of a level's parts are off the screen).
    if (!on_screen({centre.x + moved.x, centre.y + moved.y}, reach)) continue;
    const Color tint = art::times(style.tint, parts[i].tint);
    if (!(tint.a > 0)) continue;
    art::SpritePart part = parts[i];
    part.place.tx += moved.x;
    part.place.ty += moved.y;
    painter.set_tint(tint);
    if (part.cut.w > 0) painter.clip(&part.cut);
    const Instance who{object, static_cast<int>(i)};
    Baked* baked =
        own ? draw_found(painter, part, style.time, who, own->found[i])
            : draw_part(painter, part, style.time, who, changes_with_time(part.draw, part.size));
    if (part.cut.w > 0) painter.clip(nullptr);
    // Where the kept part lies, unmoved: moved later, it lands where it would if drawn afresh.
    if (kept && baked) {
      Resolved& r = kept->resolved[i];
      r.baked = baked;
      r.epoch = epoch_;
      r.place = baked_place(*baked, parts[i]);
      r.whole_pixels = lands_on_pixels(*baked, r.place);
      r.vertices.clear();  // placed afresh from this bake
    }
  }
  painter.set_tint(old_tint);
}

namespace {

bool same_shape(const art::SpriteFrame& a, const art::SpriteFrame& b) {
  return a.size.x == b.size.x && a.size.y == b.size.y && a.right.x == b.right.x &&
         a.right.y == b.right.y && a.up.x == b.up.x && a.up.y == b.up.y;
}

bool same_parts(const std::vector<art::SpritePart>& a, const std::vector<art::SpritePart>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& p, const auto& q) {
    const art::Affine &s = p.place, &t = q.place;
    return p.draw == q.draw && p.size.x == q.size.x && p.size.y == q.size.y && s.a == t.a &&
           s.b == t.b && s.c == t.c && s.d == t.d && s.tx == t.tx && s.ty == t.ty &&
           p.scale == q.scale && p.tint == q.tint && p.cut.w == 0 && q.cut.w == 0;
  });
}

}  // namespace

// An object's sprite keeps its parts while only its place on the screen changes (the camera
// follows the ball; ground and walls are hundreds of parts), unless they move with time.
const std::vector<art::SpritePart>& SpriteAtlas::parts_of(std::string_view name,
                                                          const art::SpriteFrame& frame, float time,
                                                          const void* object, SDL_FPoint& moved,
                                                          Sprite*& own, Sprite*& kept) {
  moved = {0, 0};
  own = kept = nullptr;
  if (!object) {
    parts_.clear();
    art::sprite_parts(name, frame, time, parts_);
    return parts_;
  }
  Sprite& s = sprites_[object];
  s.used = frame_;
  own = &s;
  if (s.name == name && s.still && same_shape(s.frame, frame)) {
    moved = {frame.centre.x - s.frame.centre.x, frame.centre.y - s.frame.centre.y};
    kept = &s;
    return s.parts;
  }
  if (s.name != name) {
    s.name = name;
    s.still = still(name, frame);
  }
  s.frame = frame;
  s.parts.clear();
  art::sprite_parts(name, frame, time, s.parts);
  s.resolved.assign(s.still ? s.parts.size() : 0, Resolved{});
  find_reaches(s);
  if (s.still) kept = &s;
  return s.parts;
}

// Each still part's reach, and each run's: the box of its parts' centres and reaches.
void SpriteAtlas::find_reaches(Sprite& s) {
  s.runs.clear();
  for (std::size_t i = 0; i < s.resolved.size(); ++i) {
    const float reach = s.resolved[i].reach = reach_of(s.parts[i]);
    const SDL_FPoint c = s.parts[i].place.apply({0, 0});
    const Run part{c.x - reach, c.y - reach, c.x + reach, c.y + reach};
    if (i % kRunParts == 0) {
      s.runs.push_back(part);
      continue;
    }
    Run& run = s.runs.back();
    run = {std::min(run.x0, part.x0), std::min(run.y0, part.y0), std::max(run.x1, part.x1),
           std::max(run.y1, part.y1)};
  }
}

// With a pixel to spare: a part's own test (on_screen) adds the same numbers in another order,
// and a run may be passed over only where every part of it would be.
bool SpriteAtlas::run_on_screen(const Run& run, SDL_FPoint moved) const {
  if (!(screen_.w > 0)) return true;
  return run.x1 + moved.x + 1 >= screen_.x && run.y1 + moved.y + 1 >= screen_.y &&
         run.x0 + moved.x - 1 <= screen_.x + screen_.w &&
         run.y0 + moved.y - 1 <= screen_.y + screen_.h;
}

bool SpriteAtlas::still(std::string_view name, const art::SpriteFrame& frame) {
  if (const auto it = still_.find(name); it != still_.end()) return it->second;
  std::vector<art::SpritePart> a, b, c;
  art::sprite_parts(name, frame, 0, a);
  art::sprite_parts(name, frame, 0.37f, b);
  art::sprite_parts(name, frame, 1.91f, c);
  return still_.emplace(name, same_parts(a, b) && same_parts(a, c)).first->second;
}

// How far from its centre the part, with whatever it may draw past its box, can reach.
float SpriteAtlas::reach_of(const art::SpritePart& part) {
  return part.place.scale() * std::hypot(part.size.x, part.size.y) * (0.5f + kMargin);
}

// Whether what reaches this far from this centre can reach the screen.
bool SpriteAtlas::on_screen(SDL_FPoint c, float reach) const {
  if (!(screen_.w > 0)) return true;
  return c.x + reach >= screen_.x && c.y + reach >= screen_.y &&
         c.x - reach <= screen_.x + screen_.w && c.y - reach <= screen_.y + screen_.h;
}

// From the part's pixel space, as baked, to the part's local space at its own size, and on.
art::Affine SpriteAtlas::baked_place(const Baked& m, const art::SpritePart& part) {
  const float rx = part.size.x / m.size.x, ry = part.size.y / m.size.y;
  return art::Affine{rx / m.scale, 0, 0, -ry / m.scale, 0, 0}.then(part.place);
}

SpriteAtlas::Baked* SpriteAtlas::draw_part(art::Painter& painter, const art::SpritePart& part,
                                           float time, Instance who, bool live) {
  const bool later = !live && !affordable(part);
  deferred_ = deferred_ || later;
  if (live || later) {
    painter.set_transform(part.place);
    part.draw(painter, part.size, time);
    return nullptr;
  }
  bool exact = false;
  Baked& m = baked_for(part, who, exact);
  draw_pieces(painter, m, baked_place(m, part));
  return exact ? &m : nullptr;
}

SpriteAtlas::Baked* SpriteAtlas::draw_found(art::Painter& painter, const art::SpritePart& part,
                                            float time, Instance who, Found& found) {
  if (found.baked && found.epoch == epoch_ && found.draw == part.draw &&
      found.size.x == part.size.x && found.size.y == part.size.y && found.scale == part.scale) {
    // What draw_part would do: the drawing does not change with time, its exact step is baked
    // (so affordable) and kept, as nothing was let go since.
    found.baked->last_used = frame_;
    draw_pieces(painter, *found.baked, baked_place(*found.baked, part));
    return found.baked;
  }
  // Whether a drawing changes with time is known once for the run: asked once for the part.
  const bool live = found.draw == part.draw ? found.live : changes_with_time(part.draw, part.size);
  Baked* baked = draw_part(painter, part, time, who, live);
  found = Found{part.draw, part.size, part.scale, epoch_, baked, live};
  return baked;
}

bool SpriteAtlas::lands_on_pixels(const Baked& m, const art::Affine& place) {
  const auto one = [](float v) { return std::abs(std::abs(v) - 1) < 1e-3f; };
  return m.images && one(place.a) && one(place.d) && std::abs(place.b) < 1e-3f &&
         std::abs(place.c) < 1e-3f;
}

art::Affine SpriteAtlas::on_pixels(art::Affine place, bool whole_pixels) {
  if (whole_pixels) {
    place.tx = rounded(place.tx);
    place.ty = rounded(place.ty);
  }
  return place;
}

SDL_FRect SpriteAtlas::screen_bounds(const SDL_FRect& b, const art::Affine& place) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (Vec2 c :
       {Vec2{b.x, b.y}, Vec2{b.x + b.w, b.y}, Vec2{b.x, b.y + b.h}, Vec2{b.x + b.w, b.y + b.h}}) {
    const SDL_FPoint q = place.apply(c);
    x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool SpriteAtlas::overlaps_screen(const SDL_FRect& r) const {
  return !(screen_.w > 0) || !(r.x + r.w < screen_.x || r.y + r.h < screen_.y ||
                               r.x > screen_.x + screen_.w || r.y > screen_.y + screen_.h);
}

void SpriteAtlas::draw_pieces(art::Painter& painter, const Baked& m, art::Affine place) const {
  place = on_pixels(place, lands_on_pixels(m, place));
  for (const Baked::Piece& piece : m.pieces) {
    if (screen_.w > 0 && !overlaps_screen(screen_bounds(piece.bounds, place))) continue;
    painter.triangles(piece.texture, piece.vertices, piece.indices, place);
  }
}

// The kept vertices hold while the bake, the tint and the plain texel do (a new bake or page
// comes with a new Resolved): the placement then differs only by its offset.
void SpriteAtlas::draw_kept(art::Painter& painter, Resolved& r, art::Affine place) const {
  const Baked& m = *r.baked;
  place = on_pixels(place, r.whole_pixels);
  const Color tint = painter.tint();
  const SDL_FPoint uv = painter.plain_uv();
  if (r.vertices.empty() || !(r.tint == tint) || r.plain != painter.plain_texture() ||
      r.plain_uv.x != uv.x || r.plain_uv.y != uv.y) {
    r.vertices.clear();
    r.bounds.clear();
    for (const Baked::Piece& piece : m.pieces) {
      r.bounds.push_back(screen_bounds(piece.bounds, place));
      painter.place_vertices(piece.texture, piece.vertices, place, r.vertices);
    }
    r.at = {place.tx, place.ty};
    r.tint = tint;
    r.plain = painter.plain_texture();
    r.plain_uv = uv;
  }
  const SDL_FPoint by{place.tx - r.at.x, place.ty - r.at.y};
  std::size_t first = 0;
  for (std::size_t k = 0; k < m.pieces.size(); ++k) {
    const Baked::Piece& piece = m.pieces[k];
    const std::size_t n = piece.vertices.size();
    SDL_FRect b = r.bounds[k];
    b.x += by.x;
    b.y += by.y;
    if (overlaps_screen(b))
      painter.placed_triangles(piece.texture, std::span(r.vertices).subspan(first, n),
                               piece.indices, by);
    first += n;
  }
}

SpriteAtlas::Key SpriteAtlas::exact_key(const art::SpritePart& part) const {
  return {part.draw, step_of(part.size.x, kSizeSteps), step_of(part.size.y, kSizeSteps),
          step_of(part.scale, kScaleSteps), false};
}

// Whether the part is baked already or this frame may still bake it.
bool SpriteAtlas::affordable(const art::SpritePart& part) const {
  return frame_budget_ms_ == 0 || frame_bake_ms_ < frame_budget_ms_ ||
         baked_.contains(exact_key(part));
}

// A part is baked at the size and scale it is first seen at; others within its step reuse it.
// A sprite's part that changes size or scale from frame to frame (a panel popping up) is drawn
// from triangles baked at coarse steps, shrunk, until it holds still: triangles cost far less
// to bake than an image.
SpriteAtlas::Baked& SpriteAtlas::baked_for(const art::SpritePart& part, Instance who,
                                           bool& exact_step) {
  exact_step = true;
  const Key exact = exact_key(part);
  if (const auto it = baked_.find(exact); it != baked_.end()) {
    it->second.last_used = frame_;
    return it->second;
  }
  if (who.object) {
    Seen& seen = seen_[who];
    const bool first = seen.frame == Seen{}.frame;
    const bool changing = seen.frame >= frame_ - kChangingFrames;
    if (!changing || !(seen.key == exact)) seen.still = 0;
    if (seen.frame < frame_) ++seen.still;
    seen.key = exact;
    seen.frame = frame_;
    // What comes into sight once the atlas is baked (a panel popping up, the next explosion)
    // is taken for changing until it holds still.
    if ((changing && seen.still < kStillFrames) || (first && frame_ > started_at_)) {
      exact_step = false;
      const Key coarse{part.draw, step_above(part.size.x, kCoarseSteps),
                       step_above(part.size.y, kCoarseSteps), step_above(part.scale, kCoarseSteps),
                       true};
      return bake(coarse,
                  {value_of(coarse.size_x, kCoarseSteps), value_of(coarse.size_y, kCoarseSteps)},
                  value_of(coarse.scale, kCoarseSteps));
    }
  }
  return bake(exact, part.size, part.scale);
}

SpriteAtlas::Baked& SpriteAtlas::bake(const Key& key, Vec2 size, float scale) {
  if (const auto it = baked_.find(key); it != baked_.end()) {
    it->second.last_used = frame_;
    return it->second;
  }
  const double start = cpu_ms();
  Baked m;
  m.size = size;
  m.scale = scale;
  m.last_used = frame_;
  const float w = m.size.x * m.scale, h = m.size.y * m.scale;
  const bool fits = !key.coarse && w * (1 + 2 * kMargin) + 8 <= kMaxImage &&
                    h * (1 + 2 * kMargin) + 8 <= kMaxImage;
  if (!fits) {
    bake_mesh(key.draw, !key.coarse, m);
  } else if (full_ || !bake_image(key.draw, m)) {
    // The pages are full: drawn from its triangles until the atlas starts afresh, at the
    // next frame's start (this frame's batches may use the pages until its end).
    full_ = true;
    bake_mesh(key.draw, false, m);
  }
  const double spent = cpu_ms() - start;
  bake_ms_ += spent;
  frame_bake_ms_ += spent;
  ++version_;
  return baked_.emplace(key, std::move(m)).first->second;
}

bool SpriteAtlas::bake_image(art::SpritePart::Draw drawing, Baked& out) {
  const float s = out.scale;
  const Vec2 size = out.size;
  const int w = static_cast<int>(std::ceil(size.x * s * (1 + 2 * kMargin))) + 8;
  const int h = static_cast<int>(std::ceil(size.y * s * (1 + 2 * kMargin))) + 8;
  const float ox = static_cast<float>(w) * 0.5f, oy = static_cast<float>(h) * 0.5f;
  clear_scratch(w, h);
  {
    art::Painter p(scratch_renderer_);
    p.set_transform({s, 0, 0, -s, ox, oy});
    drawing(p, size, 0);
  }
  return host_scratch(w, h, {ox, oy}, out) != Hosted::Full;
}

void SpriteAtlas::clear_scratch(int w, int h) {
  if (!scratch_renderer_) {
    scratch_ =
        SDL_CreateRGBSurfaceWithFormat(0, kMaxImage, kMaxImage, 32, SDL_PIXELFORMAT_ARGB8888);
    if (scratch_) scratch_renderer_ = SDL_CreateSoftwareRenderer(scratch_);
    if (!scratch_renderer_) {
      const std::string why = SDL_GetError();
      SDL_FreeSurface(scratch_);
      scratch_ = nullptr;
      throw std::runtime_error("cannot make the sprite atlas's drawing surface: " + why);
    }
    SDL_SetRenderDrawBlendMode(scratch_renderer_, SDL_BLENDMODE_BLEND);
  }
  const SDL_Rect region{0, 0, w, h};
  SDL_SetClipRect(scratch_, nullptr);  // the last part's cut is still on the surface
  SDL_FillRect(scratch_, &region, 0);
  SDL_RenderSetClipRect(scratch_renderer_, &region);
}

SpriteAtlas::Hosted SpriteAtlas::host_scratch(int w, int h, SDL_FPoint origin, Baked& out) {
  SDL_RenderFlush(scratch_renderer_);
  // The drawn pixels' bounds, and one clear pixel around them.
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  const auto at = [&](int x, int y) {
    Uint32 v;
    std::memcpy(&v, static_cast<const Uint8*>(scratch_->pixels) + y * scratch_->pitch + x * 4, 4);
    return v;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (at(x, y) >> 24)
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  if (x1 < 0) return Hosted::Empty;
  const int cw = x1 - x0 + 3, ch = y1 - y0 + 3;
  std::vector<Uint32> px(static_cast<std::size_t>(cw * ch), 0);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      px[static_cast<std::size_t>((y - y0 + 1) * cw + (x - x0 + 1))] = unpremultiplied(at(x, y));
  bleed(px, cw, ch);
  SDL_Texture* texture = nullptr;
  SDL_FRect uv;
  if (!host(cw, ch, px.data(), texture, uv)) return Hosted::Full;
  const float l = static_cast<float>(x0 - 1) - origin.x, t = static_cast<float>(y0 - 1) - origin.y;
  const float r = l + static_cast<float>(cw), b = t + static_cast<float>(ch);
  const float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.w, v1 = uv.y + uv.h;
  const SDL_Color white{255, 255, 255, 255};
  out.pieces.push_back({{l, t, r - l, b - t},
                        texture,
                        {{{l, t}, white, {u0, v0}},
                         {{r, t}, white, {u1, v0}},
                         {{r, b}, white, {u1, v1}},
                         {{l, b}, white, {u0, v1}}},
                        {0, 1, 2, 0, 2, 3}});
  out.images = true;
  return Hosted::Done;
}

// On the shelf of about the image's height; failing that, on a new shelf while a page has
// height left; failing that too, on the lowest shelf it fits under.
bool SpriteAtlas::place_image(int w, int h, Page*& page, SDL_Rect& at) {
  if (w > kPageSide || h > kPageSide) return false;
  Page::Shelf* best = nullptr;
  for (const auto& p : pages_)
    for (Page::Shelf& shelf : p->shelves)
      if (shelf.height >= h && shelf.x + w <= kPageSide && (!best || shelf.height < best->height))
        best = &shelf, page = p.get();
  if (!best || best->height > h + h / 4 + 4) {
    for (const auto& p : pages_)
      if (p->next_y + h <= kPageSide) {
        p->shelves.push_back({p->next_y, h, w});
        at = {0, p->next_y, w, h};
        p->next_y += h;
        page = p.get();
        return true;
      }
    if (static_cast<int>(pages_.size()) < kMaxPages && add_page())
      return place_image(w, h, page, at);
  }
  if (!best) return false;
  at = {best->x, best->y, w, h};
  best->x += w;
  return true;
}

bool SpriteAtlas::plain_texel(SDL_Texture*& texture, SDL_FPoint& uv) {
  if (pages_.empty() && !add_page()) return false;
  texture = pages_.front()->texture;
  const float middle = static_cast<float>(kWhiteSide) * 0.5f / static_cast<float>(kPageSide);
  uv = {middle, middle};
  return true;
}

bool SpriteAtlas::add_page() {
  auto fresh = std::make_unique<Page>();
  fresh->texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                     kPageSide, kPageSide);
  if (!fresh->texture) return false;
  SDL_SetTextureBlendMode(fresh->texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(fresh->texture, SDL_ScaleModeLinear);
#ifndef __EMSCRIPTEN__
  // A new OpenGL texture holds whatever was in memory; WebGL hands out new textures cleared,
  // and uploading a page of zeros costs a slow phone tens of milliseconds.
  const std::vector<Uint32> clear(static_cast<std::size_t>(kPageSide) * kPageSide, 0);
  SDL_UpdateTexture(fresh->texture, nullptr, clear.data(), kPageSide * 4);
#endif
  pages_.push_back(std::move(fresh));
  if (pages_.size() == 1) {
    // The plain shapes' white, in the corner where texture coordinates are the most precise;
    // wide enough that filtering its middle reads only white.
    const std::vector<Uint32> white(static_cast<std::size_t>(kWhiteSide * kWhiteSide), 0xFFFFFFFF);
    SDL_Texture* texture = nullptr;
    SDL_FRect uv;
    host(kWhiteSide, kWhiteSide, white.data(), texture, uv);
  }
  return true;
}

void SpriteAtlas::bake_mesh(art::SpritePart::Draw drawing, bool images, Baked& out) {
  const Collect all = tessellate(drawing, out.size, out.scale, 0);
  // Pieces follow the triangles' order, which is their drawing order: a piece ends where a
  // triangle starts in another cell of the grid, once it has enough triangles to be worth
  // leaving out on its own. Corners are copied into each piece that uses them.
  std::pair<int, int> cell{0, 0};
  std::vector<std::pair<int, int>> went(all.vertices.size(), {-1, -1});  // (piece, index)
  for (std::size_t t = 0; t + 2 < all.indices.size(); t += 3) {
    const SDL_FPoint p = all.vertices[static_cast<std::size_t>(all.indices[t])].position;
    const std::pair<int, int> here{static_cast<int>(std::floor(p.x / kChunkSide)),
                                   static_cast<int>(std::floor(p.y / kChunkSide))};
    if (out.pieces.empty() ||
        (here != cell && out.pieces.back().indices.size() >= 3 * kChunkTriangles)) {
      out.pieces.push_back({{0, 0, 0, 0}, nullptr, {}, {}});
      cell = here;
    }
    Baked::Piece& piece = out.pieces.back();
    const int index = static_cast<int>(out.pieces.size()) - 1;
    for (std::size_t k = 0; k < 3; ++k) {
      const auto v = static_cast<std::size_t>(all.indices[t + k]);
      if (went[v].first != index) {
        went[v] = {index, static_cast<int>(piece.vertices.size())};
        piece.vertices.push_back(all.vertices[v]);
      }
      piece.indices.push_back(went[v].second);
    }
  }
  for (Baked::Piece& piece : out.pieces) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const SDL_Vertex& v : piece.vertices)
      x0 = std::min(x0, v.position.x), y0 = std::min(y0, v.position.y),
      x1 = std::max(x1, v.position.x), y1 = std::max(y1, v.position.y);
    piece.bounds = {x0, y0, x1 - x0, y1 - y0};
  }
  if (images) image_dense_pieces(out);
}

// Pieces with many triangles for their pixels become images, in their drawing order, while the
// pages have room; the others stay triangles.
void SpriteAtlas::image_dense_pieces(Baked& out) {
  std::vector<Baked::Piece> pieces = std::move(out.pieces);
  out.pieces.clear();
  std::vector<SDL_Vertex> moved;  // a piece's triangles in the scratch surface
  bool room = !full_;
  for (Baked::Piece& piece : pieces) {
    const SDL_FRect& b = piece.bounds;
    const float triangles = static_cast<float>(piece.indices.size()) / 3;
    // Whole pixels of the part's own space, and one more on each side for the soft edges.
    const float left = std::floor(b.x) - 1, top = std::floor(b.y) - 1;
    const int w = static_cast<int>(std::ceil(b.x + b.w) - left) + 2;
    const int h = static_cast<int>(std::ceil(b.y + b.h) - top) + 2;
    const bool dense = b.w * b.h <= kPixelsPerTriangle * triangles;
    if (!room || !dense || w > kMaxImage || h > kMaxImage) {
      out.pieces.push_back(std::move(piece));
      continue;
    }
    clear_scratch(w, h);
    moved.assign(piece.vertices.begin(), piece.vertices.end());
    for (SDL_Vertex& v : moved) v.position = {v.position.x - left, v.position.y - top};
    art::RendererCanvas(scratch_renderer_).triangles(nullptr, moved, piece.indices);
    room = host_scratch(w, h, {-left, -top}, out) != Hosted::Full;
    full_ = full_ || !room;
    if (!room) out.pieces.push_back(std::move(piece));
  }
}

bool SpriteAtlas::changes_with_time(art::SpritePart::Draw drawing, Vec2 size) {
  const auto it = live_.find(drawing);
  if (it != live_.end()) return it->second;
  const Collect a = tessellate(drawing, size, 64, 0), b = tessellate(drawing, size, 64, 0.77f);
  const bool live = a.indices != b.indices || a.vertices.size() != b.vertices.size() ||
                    std::memcmp(a.vertices.data(), b.vertices.data(),
                                a.vertices.size() * sizeof(SDL_Vertex)) != 0;
  return live_[drawing] = live;
}

}  // namespace kb
