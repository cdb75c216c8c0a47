/*
 * Turns shapes in local coordinates into triangles in screen pixels and hands them to a canvas in
 * batches. The current transform places a shape's points, and its tinted vertices and indices join
 * one queue, with a rim of transparent vertices that softens the edge. The queue is for one
 * texture at a time: another texture, a clip, an opaque rectangle, a new plain texel or a restart
 * sends it off first, so drawing keeps its order. Transform and tint are applied as a shape is
 * queued, and later changes leave it as it is. RendererCanvas passes the batches on to SDL.
 */
#include "app/art/painter.hpp"

#include <algorithm>
#include <numbers>

namespace kb::art {

namespace {

constexpr float kFringe = 1.0f;      // screen pixels of soft edge
constexpr float kMiterLimit = 2.5f;  // longest corner offset, in offsets

SDL_FPoint sub(SDL_FPoint a, SDL_FPoint b) {
  return {a.x - b.x, a.y - b.y};
}
SDL_FPoint add_scaled(SDL_FPoint p, SDL_FPoint d, float s) {
  return {p.x + d.x * s, p.y + d.y * s};
}

SDL_FPoint normalised(SDL_FPoint v) {
  const float len = std::sqrt(v.x * v.x + v.y * v.y);
  return len > 1e-6f ? SDL_FPoint{v.x / len, v.y / len} : SDL_FPoint{0, 0};
}

// Outward unit normal of the edge a->b for a polygon of the given winding.
SDL_FPoint edge_normal(SDL_FPoint a, SDL_FPoint b, float winding) {
  const SDL_FPoint e = normalised(sub(b, a));
  // With screen y downwards, a square (0,0), (1,0), (1,1), (0,1) has a positive area; its first
  // edge runs along (1, 0) and gets (0, -1), which points away from the square.
  return winding >= 0 ? SDL_FPoint{e.y, -e.x} : SDL_FPoint{-e.y, e.x};
}

// The corner offset between two edge normals: along their bisector, long enough that both
// edges move by one unit, but never longer than the miter limit.
SDL_FPoint miter(SDL_FPoint n0, SDL_FPoint n1) {
  SDL_FPoint m = normalised({n0.x + n1.x, n0.y + n1.y});
  // A line that turns straight back has opposite normals, which cancel out.
  if (m.x == 0 && m.y == 0) m = n0;
  // At a right angle cos_half is 0.707 and the offset 1.41 long, which moves both edges by exactly
  // 1. The floor of 1 / 2.5 = 0.4 keeps a sharp corner from shooting far out, and the division
  // from zero.
  const float cos_half = std::max(m.x * n1.x + m.y * n1.y, 1.0f / kMiterLimit);
  return {m.x / cos_half, m.y / cos_half};
}

// Room for n more items, grown as push_back grows it: a batch's vertices are each written once
// as they are added, not first cleared by a resize.
template <typename T>
void make_room(std::vector<T>& items, std::size_t n) {
  if (items.capacity() - items.size() < n)
    items.reserve(std::max(items.size() + n, 2 * items.capacity()));
}

// Copies more onto the end of items, from pointers, so that memory is moved where iterators
// would copy item by item. In pieces of under 512 bytes: the page's C library hands a larger
// copy to the page's JavaScript, a call out of the game's code for each.
template <class T>
void append(std::vector<T>& items, const std::vector<T>& more) {
  // With the room made first, no insert below has to move the items. more must not be items
  // itself, as the loop reads its size again at each piece and would never catch up.
  make_room(items, more.size());
  constexpr std::size_t kPiece = 480 / sizeof(T);
  for (std::size_t at = 0; at < more.size(); at += kPiece) {
    const T* from = more.data() + at;
    items.insert(items.end(), from, from + std::min(kPiece, more.size() - at));
  }
}

// Twice the area is summed edge by edge and halved. The sign tells the direction: positive is
// clockwise as seen on screen, where y runs downwards. The modulo joins the last point to the
// first.
float signed_area(const std::vector<SDL_FPoint>& p) {
  float a = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const SDL_FPoint& u = p[i];
    const SDL_FPoint& v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a * 0.5f;
}

// Screen points without repeats (a zero-length edge has no normal).
void to_screen(const Affine& t, std::span<const Vec2> points, std::vector<SDL_FPoint>& out,
               std::vector<Vec2>* kept) {
  out.clear();
  if (kept) kept->clear();
  for (Vec2 p : points) {
    const SDL_FPoint s = t.apply(p);
    if (!out.empty() && std::abs(s.x - out.back().x) + std::abs(s.y - out.back().y) < 0.01f)
      continue;
    // out and kept grow together: fill() relies on equal indices to find the local point for a
    // paint.
    out.push_back(s);
    if (kept) kept->push_back(p);
  }
}

}  // namespace

// Applies this map first and o second. A shift by 1 along x followed by a doubling gives tx = 2.
Affine Affine::then(const Affine& o) const {
  return {o.a * a + o.c * b, o.b * a + o.d * b,          o.a * c + o.c * d,
          o.b * c + o.d * d, o.a * tx + o.c * ty + o.tx, o.b * tx + o.d * ty + o.ty};
}

// Needs a map that does not flatten the plane: with a scale of 0 det is 0 and the divisions give
// no usable numbers.
Affine Affine::inverse() const {
  const float det = a * d - b * c;
  const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Affine Affine::turned(float degrees, Vec2 about) {
  const Vec2 u = direction_of(degrees);
  const Vec2 p = about - rotate(about, degrees);
  return {u.x, u.y, -u.y, u.x, p.x, p.y};
}

Affine Affine::scaled(float sx, float sy, Vec2 about) {
  return {sx, 0, 0, sy, about.x * (1 - sx), about.y * (1 - sy)};
}

Paint Paint::linear(Vec2 p0, Color from, Vec2 p1, Color to) {
  Paint p(from);
  p.kind = Kind::Linear;
  p.to = to;
  p.p0 = p0;
  p.p1 = p1;
  return p;
}

Paint Paint::vertical(float y0, Color bottom, float y1, Color top) {
  return linear({0, y0}, bottom, {0, y1}, top);
}

Paint Paint::radial(Vec2 centre, float radius, Color inner, Color outer) {
  Paint p(inner);
  p.kind = Kind::Radial;
  p.to = outer;
  p.p0 = centre;
  p.radius = radius;
  return p;
}

Color Paint::at(Vec2 p) const {
  switch (kind) {
    case Kind::Solid:
      return from;
    case Kind::Linear: {
      const Vec2 d = p1 - p0;
      const float len2 = d.x * d.x + d.y * d.y;
      const Vec2 r = p - p0;
      // How far along the ramp p lies, by projection onto it: for a ramp from y -0.45 to 0.45, y =
      // 0 gives 0.405 / 0.81 = 0.5. Points past the ends take the end colours, and a ramp of no
      // length gives from.
      const float t = len2 > 0 ? (r.x * d.x + r.y * d.y) / len2 : 0;
      return mix(from, to, std::clamp(t, 0.0f, 1.0f));
    }
    case Kind::Radial:
      return mix(from, to, std::clamp((p - p0).length() / radius, 0.0f, 1.0f));
  }
  return from;
}

int Painter::segments_for(float radius) const {
  const float px = radius * transform_.scale();
  // About one segment for four pixels of outline: a radius of 46 pixels has 289 of them and gets
  // 72. It reads the current transform, so a transform set afterwards calls for a new count.
  return std::clamp(static_cast<int>(2 * std::numbers::pi_v<float> * px / 4), 10, 160);
}

SDL_Color Painter::colour(Color c) const {
  auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
  return {byte(c.r * tint_.r), byte(c.g * tint_.g), byte(c.b * tint_.b), byte(c.a * tint_.a)};
}

int Painter::vertex(SDL_FPoint p, Color c) {
  vertices_.push_back({p, colour(c), plain_uv_});
  return static_cast<int>(vertices_.size()) - 1;
}

void Painter::use_texture(SDL_Texture* texture) {
  // Before texture_ changes, as flush() sends the queue with the old one. This can empty
  // vertices_, so an index base must be read after this call, never before.
  if (texture != texture_) flush();
  texture_ = texture;
}

// Builds a fan from the middle to each edge, then a strip of one pixel around it that fades to
// nothing. Positions come from the screen points, but paints are sampled at the local ones, so a
// gradient turns and grows with its shape.
void Painter::fill(std::span<const Vec2> points, const Paint& paint) {
  use_plain();
  std::vector<Vec2> local;
  to_screen(transform_, points, scratch_, &local);
  const std::size_t n = scratch_.size();
  if (n < 3) return;
  const float winding = signed_area(scratch_);
  if (std::abs(winding) < 0.01f) return;
  Vec2 centre;
  for (Vec2 p : local) centre = centre + p;
  centre = centre * (1.0f / static_cast<float>(n));
  const int mid = vertex(transform_.apply(centre), paint.at(centre));
  const int first = static_cast<int>(vertices_.size());
  for (std::size_t i = 0; i < n; ++i) {
    const SDL_FPoint prev = scratch_[(i + n - 1) % n], here = scratch_[i],
                     next = scratch_[(i + 1) % n];
    const SDL_FPoint m = miter(edge_normal(prev, here, winding), edge_normal(here, next, winding));
    const Color c = paint.at(local[i]);
    vertex(here, c);
    // Same colour with alpha 0, so the fade does not darken towards the rim.
    vertex(add_scaled(here, m, kFringe), with_alpha(c, 0));
  }
  for (std::size_t i = 0; i < n; ++i) {
    const int in0 = first + static_cast<int>(2 * i), out0 = in0 + 1;
    const int in1 = first + static_cast<int>(2 * ((i + 1) % n)), out1 = in1 + 1;
    // One wedge of the fan and two triangles of rim. Vertices alternate inner and outer after mid,
    // so a square makes 1 + 8 vertices and 4 x 9 = 36 indices.
    indices_.insert(indices_.end(), {mid, in0, in1, in0, out0, out1, in0, out1, in1});
  }
}

void Painter::stroke(std::span<const Vec2> points, float width, Color color, bool closed) {
  use_plain();
  to_screen(transform_, points, scratch_, nullptr);
  const std::size_t n = scratch_.size();
  if (n < 2) return;
  // Hairlines fade instead of thinning below a pixel.
  float half = width * transform_.scale() * 0.5f;
  Color c = color;
  if (half < 0.5f) {
    c.a *= half * 2;
    half = 0.5f;
  }
  const float winding = closed ? signed_area(scratch_) : 1.0f;
  const int first = static_cast<int>(vertices_.size());
  for (std::size_t i = 0; i < n; ++i) {
    const bool has_prev = closed || i > 0, has_next = closed || i + 1 < n;
    const SDL_FPoint here = scratch_[i];
    // An end point of an open line has one edge only and takes its normal, which cuts the line off
    // square. n is at least 2, so i + 1 exists for the first point.
    const SDL_FPoint n0 = has_prev ? edge_normal(scratch_[(i + n - 1) % n], here, winding)
                                   : edge_normal(here, scratch_[i + 1], winding);
    const SDL_FPoint n1 = has_next ? edge_normal(here, scratch_[(i + 1) % n], winding) : n0;
    const SDL_FPoint m = miter(n0, n1);
    vertex(add_scaled(here, m, half + kFringe), with_alpha(c, 0));
    vertex(add_scaled(here, m, half), c);
    vertex(add_scaled(here, m, -half), c);
    vertex(add_scaled(here, m, -half - kFringe), with_alpha(c, 0));
  }
  const std::size_t edges = closed ? n : n - 1;
  for (std::size_t i = 0; i < edges; ++i) {
    const int a = first + static_cast<int>(4 * i), b = first + static_cast<int>(4 * ((i + 1) % n));
    // Three strips join the four vertices of neighbouring points: soft rim, core, soft rim. A line
    // of two points makes 8 vertices and 18 indices.
    for (int k = 0; k < 3; ++k)
      indices_.insert(indices_.end(), {a + k, a + k + 1, b + k + 1, a + k, b + k + 1, b + k});
  }
}

void Painter::circle(Vec2 centre, float radius, const Paint& paint) {
  fill(circle_points(centre, radius, segments_for(radius)), paint);
}

void Painter::ring(Vec2 centre, float radius, float width, Color color) {
  stroke(circle_points(centre, radius, segments_for(radius)), width, color);
}

void Painter::ellipse(Vec2 centre, float rx, float ry, float degrees, const Paint& paint) {
  fill(ellipse_points(centre, rx, ry, degrees, segments_for(std::max(rx, ry))), paint);
}

void Painter::rounded_rect(Vec2 min, Vec2 max, float radius, const Paint& paint) {
  fill(rounded_rect_points(min, max, radius, std::max(3, segments_for(radius) / 4)), paint);
}

void Painter::rounded_outline(Vec2 min, Vec2 max, float radius, float width, Color color) {
  stroke(rounded_rect_points(min, max, radius, std::max(3, segments_for(radius) / 4)), width,
         color);
}

void Painter::line(Vec2 a, Vec2 b, float width, Color color) {
  const Vec2 pts[] = {a, b};
  stroke(pts, width, color, false);
}

void Painter::area_under(std::span<const Vec2> top, float base_y, const Paint& paint) {
  use_plain();
  if (top.size() < 2) return;
  const SDL_FPoint up = normalised(sub(transform_.apply({0, 1}), transform_.apply({0, 0})));
  const int first = static_cast<int>(vertices_.size());
  // Unlike fill(), this keeps repeated points: the indices below count on three vertices for each
  // point given.
  for (Vec2 p : top) {
    const Vec2 base{p.x, base_y};
    const Color c = paint.at(p);
    vertex(transform_.apply(base), paint.at(base));
    vertex(transform_.apply(p), c);
    vertex(add_scaled(transform_.apply(p), up, kFringe), with_alpha(c, 0));
  }
  for (int i = 0; i + 1 < static_cast<int>(top.size()); ++i) {
    const int a = first + 3 * i, b = a + 3;
    indices_.insert(indices_.end(),
                    {a, a + 1, b + 1, a, b + 1, b, a + 1, a + 2, b + 2, a + 1, b + 2, b + 1});
  }
}

void Painter::triangle(Vec2 a, Vec2 b, Vec2 c, const Paint& paint) {
  const Vec2 pts[] = {a, b, c};
  fill(pts, paint);
}

void Painter::outlined(std::span<const Vec2> points, const Paint& paint, float width, Color edge) {
  fill(points, paint);
  stroke(points, width, edge);
}

void Painter::triangles(SDL_Texture* texture, std::span<const SDL_Vertex> vertices,
                        std::span<const int> indices, const Affine& place) {
  use_texture(texture ? texture : plain_texture_);
  const std::size_t base = vertices_.size();
  // Gets the texture as given, not the plain one put in its place: null is how it knows to move
  // the vertices to the plain texel.
  place_vertices(texture, vertices, place, vertices_);
  add_indices(base, indices);
}

void Painter::place_vertices(SDL_Texture* texture, std::span<const SDL_Vertex> vertices,
                             const Affine& place, std::vector<SDL_Vertex>& out) const {
  const bool plain = !texture;
  const SDL_Color t = colour({1, 1, 1, 1});
  const bool tinted = t.r != 255 || t.g != 255 || t.b != 255 || t.a != 255;
  // Rounds to the nearest byte in whole numbers, and 255 leaves the other value as it was: (255 x
  // 128 + 127) / 255 = 128.
  const auto times = [](Uint8 a, Uint8 b) { return static_cast<Uint8>((a * b + 127) / 255); };
  make_room(out, vertices.size());
  for (SDL_Vertex v : vertices) {
    v.position = place.apply({v.position.x, v.position.y});
    if (plain) v.tex_coord = plain_uv_;
    if (tinted)
      v.color = {times(v.color.r, t.r), times(v.color.g, t.g), times(v.color.b, t.b),
                 times(v.color.a, t.a)};
    out.push_back(v);
  }
}

void Painter::placed_triangles(SDL_Texture* texture, std::span<const SDL_Vertex> placed,
                               std::span<const int> indices, SDL_FPoint by) {
  use_texture(texture ? texture : plain_texture_);
  const std::size_t base = vertices_.size();
  make_room(vertices_, placed.size());
  for (SDL_Vertex v : placed) {
    v.position.x += by.x;
    v.position.y += by.y;
    vertices_.push_back(v);
  }
  add_indices(base, indices);
}

void Painter::kept_triangles(SDL_Texture* texture, std::span<const SDL_Vertex> vertices,
                             std::span<const int> indices, SDL_FPoint at, PlacedTriangles& kept) {
  // Only the texture, the offset and the tint are compared. Changed vertices go unnoticed, so
  // whoever changes them has to clear kept.current.
  if (!kept.current || kept.texture != texture || kept.at.x != at.x || kept.at.y != at.y ||
      kept.tint != tint_) {
    kept.vertices.clear();
    place_vertices(texture, vertices, Affine::moved({at.x, at.y}), kept.vertices);
    kept.texture = texture;
    kept.at = at;
    kept.tint = tint_;
    kept.current = true;
  }
  use_texture(texture);
  const std::size_t base = vertices_.size();
  append(vertices_, kept.vertices);
  add_indices(base, indices);
}

void Painter::add_indices(std::size_t base, std::span<const int> indices) {
  make_room(indices_, indices.size());
  for (int i : indices) indices_.push_back(static_cast<int>(base) + i);
}

void Painter::fill_rect(const SDL_FRect& rect, Color color) {
  flush();
  out_->fill(rect, color);
}

void Painter::clip(const SDL_Rect* rect) {
  flush();
  out_->clip(rect);
}

void Painter::set_plain_texel(SDL_Texture* texture, SDL_FPoint uv) {
  // What is queued was made with the texel it had.
  if (texture != plain_texture_ || uv.x != plain_uv_.x || uv.y != plain_uv_.y) flush();
  plain_texture_ = texture;
  plain_uv_ = texture ? uv : SDL_FPoint{0, 0};
}

void Painter::restart(Canvas& out) {
  // Before out_ changes, so that old shapes reach the old canvas. The plain texel is not reset.
  flush();
  // Kept as a bare pointer that the destructor's flush may still use: the canvas has to outlive
  // the painter or its next restart().
  out_ = &out;
  transform_ = {};
  tint_ = {};
}

void Painter::flush() {
  // The canvas may leave other buffers in place of these, with contents of their own, hence the
  // two clears that follow. Clearing keeps the capacity for the next batch.
  if (!indices_.empty()) out_->take_triangles(texture_, vertices_, indices_);
  vertices_.clear();
  indices_.clear();
}

RendererCanvas::RendererCanvas(SDL_Renderer* renderer) : renderer_(renderer) {
  // A painter of another canvas holds one without a renderer, which is not asked: SDL would
  // format an error for it each time (and on a page compile its printf at the first frame).
  SDL_RendererInfo info{};
  software_ =
      renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

void RendererCanvas::triangles(SDL_Texture* texture, std::span<const SDL_Vertex> vertices,
                               std::span<const int> indices) {
  if (software_ && !texture) return plain_triangles(vertices, indices);
  SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()),
                     indices.data(), static_cast<int>(indices.size()));
}

// A renderer that draws with the CPU blends each triangle through a scratch image the size of
// its bounds, which costs a shape's inside most of its drawing; an opaque triangle blended
// sets the very pixels it sets unblended. The soft edges stay blended.
void RendererCanvas::plain_triangles(std::span<const SDL_Vertex> vertices,
                                     std::span<const int> indices) {
  const auto opaque = [&](std::size_t t) {
    for (std::size_t k = t; k < t + 3; ++k)
      if (vertices[static_cast<std::size_t>(indices[k])].color.a != 255) return false;
    return true;
  };
  SDL_BlendMode blended = SDL_BLENDMODE_BLEND;
  SDL_GetRenderDrawBlendMode(renderer_, &blended);
  for (std::size_t from = 0; from + 3 <= indices.size();) {
    const bool run_opaque = opaque(from);
    // Neighbours of one kind go out in one call and the order stays. An opaque square from
    // Painter::fill() alternates one wedge with two rim triangles, so its 12 triangles make 8
    // calls.
    std::size_t to = from + 3;
    while (to + 3 <= indices.size() && opaque(to) == run_opaque) to += 3;
    SDL_SetRenderDrawBlendMode(renderer_, run_opaque ? SDL_BLENDMODE_NONE : blended);
    SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data() + from, static_cast<int>(to - from));
    from = to;
  }
  SDL_SetRenderDrawBlendMode(renderer_, blended);
}

void RendererCanvas::fill(const SDL_FRect& rect, Color color) {
  const auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255); };
  SDL_SetRenderDrawColor(renderer_, byte(color.r), byte(color.g), byte(color.b), byte(color.a));
  // The whole output, uncut: clearing it sets the same pixels for much less work than
  // filling a rectangle (a renderer that draws with the CPU shades every pixel of it).
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  // SDL_RenderClear ignores the clip, so with one set it would paint outside the cut.
  if (!SDL_RenderIsClipEnabled(renderer_) && rect.x <= 0 && rect.y <= 0 &&
      rect.x + rect.w >= static_cast<float>(w) && rect.y + rect.h >= static_cast<float>(h)) {
    SDL_RenderClear(renderer_);
    return;
  }
  SDL_BlendMode mode;
  SDL_GetRenderDrawBlendMode(renderer_, &mode);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_RenderFillRectF(renderer_, &rect);
  SDL_SetRenderDrawBlendMode(renderer_, mode);
}

void RendererCanvas::clip(const SDL_Rect* rect) {
  SDL_RenderSetClipRect(renderer_, rect);
}

std::vector<Vec2> circle_points(Vec2 centre, float radius, int segments) {
  // Stops one step short of the start, so that the closed outline does not repeat it: 10 segments
  // go from 0 to 324 degrees in 9 steps.
  return arc_points(centre, radius, 0, 360 - 360.0f / static_cast<float>(segments), segments - 1);
}

std::vector<Vec2> arc_points(Vec2 centre, float radius, float from_degrees, float to_degrees,
                             int segments) {
  std::vector<Vec2> pts;
  segments = std::max(segments, 1);
  pts.reserve(static_cast<std::size_t>(segments) + 1);
  for (int i = 0; i <= segments; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(segments);
    pts.push_back(centre + direction_of(from_degrees + (to_degrees - from_degrees) * t) * radius);
  }
  return pts;
}

std::vector<Vec2> ellipse_points(Vec2 centre, float rx, float ry, float degrees, int segments) {
  std::vector<Vec2> pts = circle_points({0, 0}, 1, segments);
  for (Vec2& p : pts) p = centre + rotate({p.x * rx, p.y * ry}, degrees);
  return pts;
}

std::vector<Vec2> rounded_rect_points(Vec2 min, Vec2 max, float radius, int segments_per_corner) {
  // A radius too large for the box becomes half the shorter side, which makes a pill or a circle.
  radius = std::clamp(radius, 0.0f, std::min(max.x - min.x, max.y - min.y) * 0.5f);
  std::vector<Vec2> pts;
  // Corner centres counter-clockwise from the lower right, in step with the arcs below, which
  // start at -90 degrees; their ends joined make the straight sides. 3 segments give 4 x 4 = 16
  // points.
  const Vec2 corners[] = {{max.x - radius, min.y + radius},
                          {max.x - radius, max.y - radius},
                          {min.x + radius, max.y - radius},
                          {min.x + radius, min.y + radius}};
  for (int k = 0; k < 4; ++k) {
    const auto arc = arc_points(corners[k], radius, -90.0f + 90.0f * static_cast<float>(k),
                                90.0f * static_cast<float>(k), segments_per_corner);
    pts.insert(pts.end(), arc.begin(), arc.end());
  }
  return pts;
}

void clamp_to_circle(std::vector<Vec2>& points, Vec2 centre, float radius) {
  for (Vec2& p : points) {
    const Vec2 d = p - centre;
    const float len = d.length();
    if (len > radius) p = centre + d * (radius / len);
  }
}

Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

Color shade(Color c, float factor) {
  if (factor <= 1) return {c.r * factor, c.g * factor, c.b * factor, c.a};
  // 1.25 goes a quarter of the way to white, and 2 or more all of it. White carries c's alpha, so
  // the alpha stays.
  return mix(c, {1, 1, 1, c.a}, std::min(factor - 1, 1.0f));
}

Color with_alpha(Color c, float a) {
  return {c.r, c.g, c.b, a};
}

Color rgb(unsigned hex, float alpha) {
  return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f,
          static_cast<float>((hex >> 8) & 0xFF) / 255.0f, static_cast<float>(hex & 0xFF) / 255.0f,
          alpha};
}

}  // namespace kb::art
