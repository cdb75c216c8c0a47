// The sprite catalogue: every sprite name, its drawing and how it fills its size.
#include <algorithm>
#include <array>
#include <cmath>

#include "app/art/drawings.hpp"
#include "app/art/sprites.hpp"

namespace kb::art {

namespace {

// Turns a sprite name and a frame on the screen into a list of placed parts, and paints that list.
// sprite_parts looks the name up in the table, builds the transform from the drawing's local space
// to the screen, and adds either one still drawing or whatever parts the entry's animation
// supplies. draw_sprite gathers those parts and paints them in the order they were added, so the
// list order is also the depth order. An unknown name still yields a part, the magenta
// placeholder.
enum class Fit { Square, Stretch };

// Exactly one of draw and parts is set. The constructor is chosen by the function's first
// parameter, Painter& or Parts&, so a drawing can change kind without its table row being edited.
struct Entry {
  std::string_view name;
  Drawing draw;  // null: the drawing moves inside, as its parts
  Fit fit;
  // A drawing that stands on a base (a turret): aimed to the left it is mirrored, not drawn
  // upside down, so that its base stays underneath.
  bool base_down = false;
  Animation parts = nullptr;

  constexpr Entry(std::string_view n, Drawing d, Fit f, bool base = false)
      : name(n), draw(d), fit(f), base_down(base) {}
  constexpr Entry(std::string_view n, Animation a, Fit f, bool base = false)
      : name(n), draw(nullptr), fit(f), base_down(base), parts(a) {}
};

// The one list of sprite names. The list of sprites in docs/content.md follows this order.
constexpr std::array kCatalogue{
    Entry{"ball_man", ball_man, Fit::Square},
    Entry{"ball_woman", ball_woman, Fit::Square},
    Entry{"ball_kid", ball_kid, Fit::Square},
    Entry{"ball_oldman", ball_oldman, Fit::Square},
    Entry{"ball_beach", ball_beach, Fit::Square},
    Entry{"ball_shield", ball_shield, Fit::Square},
    Entry{"ball_world", ball_world, Fit::Square},
    Entry{"ball_blade", ball_blade, Fit::Square},
    Entry{"turret", turret, Fit::Square, true},
    Entry{"turret_staggered", turret_staggered, Fit::Square, true},
    Entry{"turret_rocket", turret_rocket, Fit::Square, true},
    Entry{"turret_freeze", turret_freeze, Fit::Square, true},
    Entry{"bullet", bullet, Fit::Stretch},
    Entry{"rocket", rocket, Fit::Stretch},
    Entry{"freeze_shot", freeze_shot, Fit::Square},
    Entry{"explosion", explosion, Fit::Square},
    Entry{"spikes", spikes, Fit::Stretch},
    Entry{"fire", fire, Fit::Stretch},
    Entry{"power_wave", power_wave, Fit::Square},
    Entry{"power_orb", power_orb, Fit::Square},
    Entry{"ground", ground, Fit::Stretch},
    Entry{"ground_deep", ground_deep, Fit::Stretch},
    Entry{"ground_moon", ground_moon, Fit::Stretch},
    Entry{"ground_moon_deep", ground_moon_deep, Fit::Stretch},
    Entry{"wall", wall, Fit::Stretch},
    Entry{"box", box, Fit::Stretch},
    Entry{"cage", cage, Fit::Stretch},
    Entry{"background_season1", background_season1, Fit::Stretch},
    Entry{"background_season2", background_season2, Fit::Stretch},
    Entry{"background_menu", background_menu, Fit::Stretch},
    Entry{"cue_jump", cue_jump, Fit::Square},
    Entry{"cue_down", cue_down, Fit::Square},
    Entry{"panel", panel, Fit::Stretch},
    Entry{"button", button, Fit::Stretch},
    Entry{"button_play", button_play, Fit::Square},
    Entry{"button_ball", button_ball, Fit::Square},
    Entry{"button_sound_on", button_sound_on, Fit::Square},
    Entry{"button_sound_off", button_sound_off, Fit::Square},
    Entry{"button_back", button_back, Fit::Square},
    Entry{"button_menu", button_menu, Fit::Square},
    Entry{"button_map", button_map, Fit::Square},
    Entry{"button_retry", button_retry, Fit::Square},
    Entry{"button_next", button_next, Fit::Square},
    Entry{"button_advert", button_advert, Fit::Square},
    Entry{"button_close", button_close, Fit::Square},
    Entry{"button_jump", button_jump, Fit::Square},
    Entry{"button_down", button_down, Fit::Square},
    Entry{"stick_base", stick_base, Fit::Square},
    Entry{"stick_knob", stick_knob, Fit::Square},
    Entry{"level_open", level_open, Fit::Square},
    Entry{"level_locked", level_locked, Fit::Square},
    Entry{"lock", lock, Fit::Square},
    Entry{"selected", selected, Fit::Square},
    Entry{"focus", focus, Fit::Stretch},
    Entry{"star", star, Fit::Square},
    Entry{"rect", rect, Fit::Stretch},
    Entry{"rounded_rect", rounded_rect, Fit::Stretch},
    Entry{"circle", circle, Fit::Square},
};

// Built at compile time from the table, so the two lists cannot drift apart.
constexpr auto kNames = [] {
  std::array<std::string_view, kCatalogue.size()> names{};
  for (std::size_t i = 0; i < kCatalogue.size(); ++i) names[i] = kCatalogue[i].name;
  return names;
}();

// A linear search by exact name. The first match wins, so a second row with the same name would
// never be reached.
const Entry* find(std::string_view name) {
  for (const Entry& e : kCatalogue)
    if (e.name == name) return &e;
  return nullptr;
}

// Local x follows right and local y follows up; the scale applies to these axes but not to the
// centre. With right (1, 0), up (0, -1), scale 50 and centre (200, 100), the local point (0.5,
// 0.5) lands on (225, 75).
Affine frame_affine(const SpriteFrame& f, float scale) {
  return {f.right.x * scale, f.right.y * scale, f.up.x * scale,
          f.up.y * scale,    f.centre.x,        f.centre.y};
}

// A name the catalogue does not know: loud enough to be noticed in any screenshot.
void placeholder(Painter& p, Vec2 size, float) {
  const Color magenta{1, 0, 1, 1};
  const float w = std::min(size.x, size.y) * 0.08f;
  const Vec2 lo{-size.x / 2, -size.y / 2}, hi{size.x / 2, size.y / 2};
  const Vec2 box[] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
  p.stroke(box, w, magenta);
  p.line(lo, hi, w, magenta);
  p.line({lo.x, hi.y}, {hi.x, lo.y}, w, magenta);
}

}  // namespace

// The cut is the upright rectangle around the sprite's own box after frame_, whatever the part's
// place is. For a turned sprite it is therefore larger than the sprite.
void Parts::add_cut(Drawing draw, Vec2 size, const Affine& place) {
  add(draw, size, place);
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (Vec2 corner : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}}) {
    const SDL_FPoint q = frame_.apply({corner.x * box_.x * 0.5f, corner.y * box_.y * 0.5f});
    x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
  }
  // Rounding outwards keeps partly covered pixels: an extent from 10.4 to 20.2 becomes left 10 and
  // width 11. The minimum of 1 matters because draw_sprite takes a width of 0 as no cut.
  const int left = static_cast<int>(std::floor(x0)), top = static_cast<int>(std::floor(y0));
  out_.back().cut = {left, top, std::max(1, static_cast<int>(std::ceil(x1)) - left),
                     std::max(1, static_cast<int>(std::ceil(y1)) - top)};
}

// Appends to out without clearing it, so a caller can gather several sprites in one list.
void sprite_parts(std::string_view name, const SpriteFrame& frame, float time,
                  std::vector<SpritePart>& out) {
  // Written as a negated test so that a NaN size is turned away too, along with zero and negative
  // ones; nothing is added then.
  if (!(frame.size.x > 0 && frame.size.y > 0)) return;
  const Entry* e = find(name);
  SpriteFrame f = frame;
  // Screen y grows downwards, so up.y > 0 means the sprite would hang upside down. Aimed left with
  // right (-1, 0) and up (0, 1), it gets up (0, -1) and still points left.
  if (e && e->base_down && f.up.y > 0) f.up = {-f.up.x, -f.up.y};
  const bool square = e && e->fit == Fit::Square;
  const Vec2 size = square ? Vec2{1, 1} : f.size;
  // A square drawing keeps its unit size and gets its scale here: an 80 by 50 frame gives 50. A
  // stretched one receives the real size and a scale of 1.
  const Affine place = frame_affine(f, square ? std::min(f.size.x, f.size.y) : 1);
  Parts parts(out, place, size);
  if (!e)
    parts.add(placeholder, size);
  else if (e->parts)
    e->parts(parts, size, time);
  else
    parts.add(e->draw, size);
}

void draw_sprite(Painter& painter, std::string_view name, const SpriteFrame& frame,
                 const SpriteStyle& style) {
  // Reused between calls to save allocations. A drawing must not call draw_sprite itself, since
  // that would clear the list while this loop is walking it.
  static thread_local std::vector<SpritePart> parts;
  parts.clear();
  sprite_parts(name, frame, style.time, parts);
  const Color old_tint = painter.tint();
  for (const SpritePart& part : parts) {
    // The style's tint replaces the painter's own during the loop, and the old one is put back at
    // the end. The transform is not put back.
    painter.set_tint(times(style.tint, part.tint));
    painter.set_transform(part.place);
    if (part.cut.w > 0) painter.clip(&part.cut);
    part.draw(painter, part.size, style.time);
    if (part.cut.w > 0) painter.clip(nullptr);
  }
  painter.set_tint(old_tint);
}

bool has_sprite(std::string_view name) {
  return find(name) != nullptr;
}

// The names come in table order, and the span stays valid for the whole run because kNames is
// static.
std::span<const std::string_view> sprite_names() {
  return kNames;
}

}  // namespace kb::art
