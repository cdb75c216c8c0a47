#include "app/render/icons.hpp"

#include <ostream>
#include <string>
#include <system_error>

#include "app/art/sprites.hpp"
#include "app/headless/message.hpp"
#include "app/render/target.hpp"

namespace kb {

namespace {

struct Icon {
  int size;
  bool maskable;
};

// 48–256 for the desktop's icon theme, 192 and 512 for the page's manifest.
constexpr Icon kIcons[] = {{48, false},  {64, false},  {128, false}, {192, false},
                           {256, false}, {512, false}, {192, true},  {512, true}};

// A masked icon may lose everything outside the circle of 80% of its side: the backdrop
// fills the square and the ball stays well inside that circle.
void draw_icon(SDL_Renderer* renderer, const Icon& icon) {
  art::Painter painter(renderer);
  const float side = static_cast<float>(icon.size);
  const auto frame = [side](float share) {
    art::SpriteFrame f;
    f.centre = {side / 2, side / 2};
    f.right = {side * share, 0};
    f.up = {0, -side * share};
    return f;
  };
  const art::SpriteStyle style{Color{1, 1, 1, 1}, 0};
  if (icon.maskable) art::draw_sprite(painter, "background_menu", frame(1), style);
  art::draw_sprite(painter, "ball_man", frame(icon.maskable ? 0.6f : 0.94f), style);
  painter.flush();
}

}  // namespace

int write_icons(const std::filesystem::path& dir, std::ostream& err) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    message(err) << "cannot make " << dir.string() << ": " << ec.message() << "\n";
    return 1;
  }
  for (const Icon& icon : kIcons) {
    const std::string name = std::string("knockball-") + (icon.maskable ? "maskable-" : "") +
                             std::to_string(icon.size) + ".png";
    const int code =
        write_drawing(icon.size, icon.size, dir / name, err,
                      [&](SDL_Renderer* renderer, Font*) { draw_icon(renderer, icon); });
    if (code != 0) return code;
  }
  return 0;
}

}  // namespace kb
