// A drawn frame kept as its calls, to be compared and replayed.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <span>
#include <vector>

#include "app/art/painter.hpp"

namespace kb {

// A frame's drawing kept as it was asked for: its triangles, fills and cuts, in order. Two
// frames that ask for the same drawing with the same textures show the same picture, so a
// window need not draw again a picture it shows already.
class DrawnFrame : public art::Canvas {
 public:
  void triangles(SDL_Texture* texture, std::span<const SDL_Vertex> vertices,
                 std::span<const int> indices) override;
  // A frame's first triangles are kept in the very buffers they came in: a frame drawn in one
  // batch is then recorded without a copy.
  void take_triangles(SDL_Texture* texture, std::vector<SDL_Vertex>& vertices,
                      std::vector<int>& indices) override;
  void fill(const SDL_FRect& rect, Color color) override;
  void clip(const SDL_Rect* rect) override;

  // Draws what was kept, in the order it came.
  void replay(art::Canvas& out) const;
  void clear();
  bool operator==(const DrawnFrame& other) const;

 private:
  enum class Kind { Triangles, Fill, Clip, NoClip };
  struct Command {
    Kind kind = Kind::Triangles;
    SDL_Texture* texture = nullptr;
    std::size_t vertices = 0, indices = 0;  // how many, from where the last command's ended
    SDL_FRect rect{};                       // a fill's
    Color color;
    SDL_Rect cut{};
    bool operator==(const Command& other) const;
  };
  void add_triangles(SDL_Texture* texture, std::size_t vertices, std::size_t indices);
  std::vector<Command> commands_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace kb
