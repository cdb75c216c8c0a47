/*
 * Keeps a frame's drawing as a list of commands beside two shared arrays of vertices and indices.
 * A command holds counts, not offsets, so replay() finds a batch by adding up the counts before
 * it, and the arrays must grow in the same order as the triangle commands. Two frames are equal
 * when their commands and both arrays match.
 */
#include "app/render/drawn_frame.hpp"

#include <cstring>

namespace kb {

namespace {

bool same(const SDL_FRect& a, const SDL_FRect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
bool same(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Vertices as bytes: SDL_Vertex is floats and bytes with no padding between them.
template <typename T>
bool same_items(const std::vector<T>& a, const std::vector<T>& b) {
  static_assert(sizeof(SDL_Vertex) == 2 * sizeof(SDL_FPoint) + sizeof(SDL_Color));
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

}  // namespace

// Fields that a kind does not use keep their defaults, so they can be compared whatever the kind.
bool DrawnFrame::Command::operator==(const Command& other) const {
  return kind == other.kind && texture == other.texture && vertices == other.vertices &&
         indices == other.indices && same(rect, other.rect) && color == other.color &&
         same(cut, other.cut);
}

void DrawnFrame::triangles(SDL_Texture* texture, std::span<const SDL_Vertex> vertices,
                           std::span<const int> indices) {
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  indices_.insert(indices_.end(), indices.begin(), indices.end());
  add_triangles(texture, vertices.size(), indices.size());
}

void DrawnFrame::add_triangles(SDL_Texture* texture, std::size_t vertices, std::size_t indices) {
  Command c;
  c.texture = texture;
  c.vertices = vertices;
  c.indices = indices;
  commands_.push_back(c);
}

void DrawnFrame::take_triangles(SDL_Texture* texture, std::vector<SDL_Vertex>& vertices,
                                std::vector<int>& indices) {
  // The swap would throw away geometry already recorded, so later batches are appended by copy.
  if (!vertices_.empty() || !indices_.empty()) return triangles(texture, vertices, indices);
  // The caller gets this frame's emptied buffers back, with the room they had grown to.
  vertices_.swap(vertices);
  indices_.swap(indices);
  // The counts come from the members, since after the swap the parameters hold the old, empty
  // buffers.
  add_triangles(texture, vertices_.size(), indices_.size());
}

void DrawnFrame::fill(const SDL_FRect& rect, Color color) {
  Command c;
  c.kind = Kind::Fill;
  c.rect = rect;
  c.color = color;
  commands_.push_back(c);
}

void DrawnFrame::clip(const SDL_Rect* rect) {
  Command c;
  c.kind = rect ? Kind::Clip : Kind::NoClip;
  if (rect) c.cut = *rect;
  commands_.push_back(c);
}

void DrawnFrame::replay(art::Canvas& out) const {
  std::size_t vertex = 0, index = 0;
  for (const Command& c : commands_) {
    switch (c.kind) {
      case Kind::Triangles:
        out.triangles(c.texture, {vertices_.data() + vertex, c.vertices},
                      {indices_.data() + index, c.indices});
        // After a batch of 4 vertices and 6 indices the next one starts at vertex 4 and index 6.
        // Indices count from their own batch's first vertex, so they are replayed unchanged.
        vertex += c.vertices;
        index += c.indices;
        break;
      case Kind::Fill:
        out.fill(c.rect, c.color);
        break;
      case Kind::Clip:
        out.clip(&c.cut);
        break;
      case Kind::NoClip:
        out.clip(nullptr);
        break;
    }
  }
}

// The vectors keep their capacity, which take_triangles() later hands to its caller.
void DrawnFrame::clear() {
  commands_.clear();
  vertices_.clear();
  indices_.clear();
}

// The vertices first: while the camera follows the ball they differ from the very first one,
// and the indices, which mostly stay, are then not read at all.
bool DrawnFrame::operator==(const DrawnFrame& other) const {
  return commands_ == other.commands_ && same_items(vertices_, other.vertices_) &&
         same_items(indices_, other.indices_);
}

}  // namespace kb
