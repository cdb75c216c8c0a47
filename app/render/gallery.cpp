/*
 * Lays the catalogue's sprites out in a grid of nine columns, each in a faint rounded cell with
 * its name below, and can write that grid to a file. The drawing goes through one painter, flushed
 * once at the end, and names are left out when there is no font.
 */
#include "app/render/gallery.hpp"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "app/art/sprites.hpp"
#include "app/headless/paths.hpp"
#include "app/render/target.hpp"

namespace kb {

void draw_sprite_sheet(SDL_Renderer* renderer, Font* font, int width, int height, float time) {
  SDL_SetRenderDrawColor(renderer, 38, 34, 58, 255);
  SDL_RenderClear(renderer);
  const auto names = art::sprite_names();
  const int columns = 9;
  // Rounds up, so a part-filled last row counts: 20 names give 28 / 9 = 3 rows.
  const int rows = static_cast<int>((names.size() + columns - 1) / columns);
  const float cw = static_cast<float>(width) / static_cast<float>(columns);
  const float ch = static_cast<float>(height) / static_cast<float>(rows);
  const float label = std::min(ch * 0.2f, cw * 0.12f);
  art::Painter painter(renderer);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::size_t column = i % columns, row = i / columns;
    const float x = cw * static_cast<float>(column), y = ch * static_cast<float>(row);
    painter.set_transform({});
    painter.set_tint({1, 1, 1, 1});
    painter.rounded_rect({x + 4, y + 4}, {x + cw - 4, y + ch - 4}, 10, Color{1, 1, 1, 0.06f});
    const float box_h = ch - label * 1.6f - 12;
    const float unit = box_h * 0.8f;
    art::SpriteFrame frame;
    frame.centre = {x + cw * 0.5f, y + 6 + box_h * 0.5f};
    frame.right = {unit, 0};
    frame.up = {0, -unit};
    // The width is in units of the sprite's height: a cell 200 wide with a unit of 100 allows
    // 1.84, cut to 1.5.
    frame.size = {std::min(1.5f, (cw - 16) / unit), 1};
    art::draw_sprite(painter, names[i], frame, {Color{1, 1, 1, 1}, time});
    if (font) {
      const std::string name(names[i]);
      // A name too wide for its cell is shrunk in proportion: size 20 measuring 250 in a cell of
      // 200 becomes 20 * 190 / 250 = 15.2.
      const float px = std::min(label, label * (cw - 10) / font->measure(name, label));
      const SDL_FRect box{x + 2, y + ch - label * 1.5f - 6, cw - 4, label * 1.4f};
      font->draw(painter, name, box, px, {0.92f, 0.9f, 1, 1}, TextAlign::Center);
    }
  }
  painter.flush();
}

int write_sprite_sheet(const std::filesystem::path& file, std::ostream& err) {
  return write_drawing(1800, 1400, file, err, [](SDL_Renderer* renderer, Font* font) {
    draw_sprite_sheet(renderer, font, 1800, 1400, 0.4f);
  });
}

}  // namespace kb
