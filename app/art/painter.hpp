// The painter: shapes in a local drawing space made into triangles for a canvas.
#pragma once

#include <SDL.h>

#include <cmath>
#include <span>
#include <vector>

#include "platform/scene/math.hpp"

namespace kb::art {

// A local drawing space placed on the screen: local (x, y), y up, maps to screen pixels,
// y down. Sprite frames are conformal (one local unit is the same length along both axes),
// so circles stay round however a sprite is rotated or sized.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  SDL_FPoint apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Screen pixels per local unit.
  float scale() const { return std::sqrt(std::abs(a * d - b * c)); }
  Affine then(const Affine& outer) const;
  Affine inverse() const;

  static Affine moved(Vec2 by) { return {1, 0, 0, 1, by.x, by.y}; }
  // Turned counter-clockwise about a point, and scaled about a point.
  static Affine turned(float degrees, Vec2 about = {});
  static Affine scaled(float sx, float sy, Vec2 about = {});
};

// How a colour changes over a shape: one colour, a linear ramp between two points or a
// radial ramp from a centre. Coordinates are local.
struct Paint {
  enum class Kind { Solid, Linear, Radial };
  Kind kind = Kind::Solid;
  Color from;
  Color to;
  Vec2 p0;
  Vec2 p1;
  float radius = 1;

  Paint(Color c) : from(c), to(c) {}  // implicit: a colour is a solid paint
  static Paint linear(Vec2 p0, Color from, Vec2 p1, Color to);
  static Paint vertical(float y0, Color bottom, float y1, Color top);
  static Paint radial(Vec2 centre, float radius, Color inner, Color outer);
  Color at(Vec2 p) const;
};

// Where painted triangles go: a renderer, or anything else that takes them (the atlas keeps
// them, the render benchmark copies them as a renderer's queue would).
class Canvas {
 public:
  virtual ~Canvas() = default;
  // Textured (or, with a null texture, plain) triangles in screen pixels.
  virtual void triangles(SDL_Texture* texture, std::span<const SDL_Vertex> vertices,
                         std::span<const int> indices) = 0;
  // The same, from buffers the canvas may keep, leaving others in their place: a canvas that
  // keeps triangles takes them without copying them. The caller clears both afterwards.
  virtual void take_triangles(SDL_Texture* texture, std::vector<SDL_Vertex>& vertices,
                              std::vector<int>& indices) {
    triangles(texture, vertices, indices);
  }
  // An opaque rectangle, no blending: the clear colour, a camera's background.
  virtual void fill(const SDL_FRect& rect, Color color) = 0;
  // Later triangles are cut to this rectangle; null: no more cutting.
  virtual void clip(const SDL_Rect* rect) = 0;
};

class RendererCanvas : public Canvas {
 public:
  explicit RendererCanvas(SDL_Renderer* renderer);
  void triangles(SDL_Texture* texture, std::span<const SDL_Vertex> vertices,
                 std::span<const int> indices) override;
  void fill(const SDL_FRect& rect, Color color) override;
  void clip(const SDL_Rect* rect) override;

 private:
  // Draws the opaque triangles of a plain batch unblended, in order with the others.
  void plain_triangles(std::span<const SDL_Vertex> vertices, std::span<const int> indices);

  SDL_Renderer* renderer_;
  bool software_ = false;  // a renderer that draws with the CPU
};

// Fills and strokes shapes as triangles, softening every edge by one pixel so that shapes
// look smooth at any resolution. Geometry is batched until flush() or a texture change.
class Painter {
 public:
  explicit Painter(SDL_Renderer* renderer) : own_(renderer), out_(&own_) {}
  explicit Painter(Canvas& out) : own_(nullptr), out_(&out) {}
  // Paints into another canvas from now on, afresh but for the room its buffers have grown to
  // (what was queued goes to the old one first).
  void restart(Canvas& out);
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;
  ~Painter() { flush(); }

  void set_transform(const Affine& t) { transform_ = t; }
  const Affine& transform() const { return transform_; }
  void set_tint(Color tint) { tint_ = tint; }
  Color tint() const { return tint_; }
  // Points on a circle of this local radius, as many as keep its outline smooth on screen.
  int segments_for(float radius) const;

  // Shapes that are star-shaped around the average of their points (every convex shape).
  void fill(std::span<const Vec2> points, const Paint& paint);
  void stroke(std::span<const Vec2> points, float width, Color color, bool closed = true);

  void circle(Vec2 centre, float radius, const Paint& paint);
  void ring(Vec2 centre, float radius, float width, Color color);
  void ellipse(Vec2 centre, float rx, float ry, float degrees, const Paint& paint);
  void rounded_rect(Vec2 min, Vec2 max, float radius, const Paint& paint);
  void rounded_outline(Vec2 min, Vec2 max, float radius, float width, Color color);
  void line(Vec2 a, Vec2 b, float width, Color color);
  // The region between a line of points (left to right) and a horizontal base below them,
  // softened along the top only: hills, grass, flames.
  void area_under(std::span<const Vec2> top, float base_y, const Paint& paint);
  void triangle(Vec2 a, Vec2 b, Vec2 c, const Paint& paint);
  // A filled shape with a dark edge around it: the house style of every sprite.
  void outlined(std::span<const Vec2> points, const Paint& paint, float width, Color edge);

  // Screen-space textured triangles (text), drawn in order with the rest.
  void textured(SDL_Texture* texture, std::span<const SDL_Vertex> vertices,
                std::span<const int> indices) {
    triangles(texture, vertices, indices, {});
  }
  // Ready triangles (with a null texture, plain ones), their points moved by place onto the
  // screen and their colours tinted.
  void triangles(SDL_Texture* texture, std::span<const SDL_Vertex> vertices,
                 std::span<const int> indices, const Affine& place);
  // The vertices of such triangles as triangles() would queue them now (placed, tinted, plain
  // ones on the plain texel), added to out: kept, they can be queued again by
  // placed_triangles() while the tint and the plain texel stay the same.
  void place_vertices(SDL_Texture* texture, std::span<const SDL_Vertex> vertices,
                      const Affine& place, std::vector<SDL_Vertex>& out) const;
  // Triangles from vertices made by place_vertices(), moved on the screen by one offset.
  void placed_triangles(SDL_Texture* texture, std::span<const SDL_Vertex> placed,
                        std::span<const int> indices, SDL_FPoint by);
  // An opaque screen rectangle (no blending, no tint), in order with the rest.
  void fill_rect(const SDL_FRect& rect, Color color);
  // Cuts what follows to a screen rectangle; null ends the cut.
  void clip(const SDL_Rect* rect);
  void flush();
  // Plain shapes are drawn with this texture at this point of it, which must be white, so that
  // they go in one batch with the images on it: a renderer that draws on a GPU draws one batch
  // for far less than a batch for each run of shapes. Null: plain shapes draw untextured.
  void set_plain_texel(SDL_Texture* texture, SDL_FPoint uv);
  SDL_Texture* plain_texture() const { return plain_texture_; }
  SDL_FPoint plain_uv() const { return plain_uv_; }

 private:
  SDL_Color colour(Color c) const;
  int vertex(SDL_FPoint p, Color c);
  void use_texture(SDL_Texture* texture);
  void use_plain() { use_texture(plain_texture_); }
  // The indices of triangles whose first vertex is at base.
  void add_indices(std::size_t base, std::span<const int> indices);

  RendererCanvas own_;
  Canvas* out_;
  Affine transform_;
  Color tint_;
  SDL_Texture* texture_ = nullptr;
  SDL_Texture* plain_texture_ = nullptr;
  SDL_FPoint plain_uv_{0, 0};
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<SDL_FPoint> scratch_;
};

// Point lists of the usual shapes, in local coordinates.
std::vector<Vec2> circle_points(Vec2 centre, float radius, int segments);
std::vector<Vec2> arc_points(Vec2 centre, float radius, float from_degrees, float to_degrees,
                             int segments);
std::vector<Vec2> ellipse_points(Vec2 centre, float rx, float ry, float degrees, int segments);
std::vector<Vec2> rounded_rect_points(Vec2 min, Vec2 max, float radius, int segments_per_corner);
// Points farther than radius from centre are pulled onto the circle: keeps a blob inside a
// round sprite (continents on the globe, stripes on the beach ball).
void clamp_to_circle(std::vector<Vec2>& points, Vec2 centre, float radius);

Color mix(Color a, Color b, float t);
Color shade(Color c, float factor);  // factor < 1 darkens, > 1 lightens towards white
Color with_alpha(Color c, float a);
// Channel by channel; inline, as the atlas tints each part it draws with it.
inline Color times(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
Color rgb(unsigned hex, float alpha = 1);

}  // namespace kb::art
