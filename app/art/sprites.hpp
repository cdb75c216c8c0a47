// app/art: the sprites' drawings in code, the painter that draws them, their catalogue.
#pragma once

#include <span>
#include <string_view>
#include <vector>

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

// A drawing as the sprite uses it: drawn at size in its own local space, which place puts on
// the screen. Every sprite is one part, except those that move inside (a turning snowflake, a
// flickering flame) or repeat (bricks, pebbles): their parts are drawings that never change,
// moved, tinted and faded by time. So
// a part can be drawn once and then reused at any time, as long as its size and scale hold.
struct SpritePart {
  using Draw = void (*)(Painter&, Vec2 size, float time);
  Draw draw;
  Vec2 size;
  Affine place;              // local space to screen pixels
  float scale;               // screen pixels per local unit, without the part's own motion
  Color tint{1, 1, 1, 1};    // over the sprite's own
  SDL_Rect cut{0, 0, 0, 0};  // without width: not cut
};

// The parts of the named sprite at this time; a name that is not in the catalogue is a
// magenta placeholder.
void sprite_parts(std::string_view name, const SpriteFrame& frame, float time,
                  std::vector<SpritePart>& out);
// Draws the named sprite, tessellating all its parts.
void draw_sprite(Painter& painter, std::string_view name, const SpriteFrame& frame,
                 const SpriteStyle& style);
bool has_sprite(std::string_view name);
// Every sprite name, in catalogue order: the names content files may use.
std::span<const std::string_view> sprite_names();

}  // namespace kb::art
