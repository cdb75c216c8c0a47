#pragma once

#include <span>
#include <string_view>

#include "app/art/painter.hpp"

namespace kb::art {

// Where a sprite sits on the screen. Its local box is size wide and high, centred on centre;
// right and up are the screen vectors of one local unit along its own x and y (rotation,
// mirroring and the view's scale folded in, the same length for both).
struct SpriteFrame {
  SDL_FPoint centre{0, 0};
  SDL_FPoint right{1, 0};
  SDL_FPoint up{0, -1};
  Vec2 size{1, 1};
};

struct SpriteStyle {
  Color tint;
  float time = 0;  // seconds, for flames, sparks and pulses
};

// Draws the named sprite; a name that is not in the catalogue draws a magenta placeholder.
void draw_sprite(Painter& painter, std::string_view name, const SpriteFrame& frame,
                 const SpriteStyle& style);
bool has_sprite(std::string_view name);
// Every sprite name, in catalogue order: the names content files may use.
std::span<const std::string_view> sprite_names();

}  // namespace kb::art
