// Turrets (barrels along their own +x, so that aiming turns the whole sprite), projectiles,
// traps, fire and the power of the level-20 finale.
#include <algorithm>
#include <cmath>

#include "app/art/drawings.hpp"

namespace kb::art {

namespace {

// Draws turrets, projectiles, traps and flames, either directly with a Painter or as a list of
// Parts. The moving ones split into still drawings, which ignore time, and a function that places
// them with transforms worked out from time alone, so no state is kept between frames and the same
// time gives the same picture. Turrets draw their barrels first and the body over them, which
// hides the barrels' rear ends. Bullet, rocket, spikes and fire build their shapes from the given
// size; the others work in the unit box.
const Color kSteel = rgb(0x5b6474);

// What every turret shares: a foot, a round body in its kind's colour and a lens.
void turret_body(Painter& p, Color body) {
  // The foot's top at -0.22 is higher than the body's lowest point at -0.29, so the body drawn
  // next overlaps it without a gap.
  const std::vector<Vec2> foot{{-0.4f, -0.5f}, {0.4f, -0.5f}, {0.27f, -0.22f}, {-0.27f, -0.22f}};
  p.outlined(foot, Paint::vertical(-0.5f, rgb(0x3a3f4d), -0.22f, rgb(0x646c7f)), kEdge, kInk);
  p.outlined(circle_points({0, 0}, 0.29f, p.segments_for(0.29f)),
             Paint::radial({-0.08f, 0.1f}, 0.4f, shade(body, 1.15f), shade(body, 0.75f)), kEdge,
             kInk);
  gloss(p, {0, 0}, 0.29f);
}

void barrel(Painter& p, float from_x, float to_x, float y, float half, Color colour) {
  const auto pts = rounded_rect_points({from_x, y - half}, {to_x, y + half}, half * 0.4f, 3);
  p.outlined(pts, Paint::vertical(y - half, shade(colour, 0.7f), y + half, shade(colour, 1.2f)),
             kEdge * 0.9f, kInk);
  const auto muzzle =
      rounded_rect_points({to_x - 0.07f, y - half * 1.2f}, {to_x, y + half * 1.2f}, 0.02f, 2);
  p.outlined(muzzle, shade(colour, 0.55f), kEdge * 0.8f, kInk);
}

void lens(Painter& p, Vec2 at, Color light) {
  p.circle(at, 0.075f, kInk);
  p.circle(at, 0.045f, light);
  p.circle(at + Vec2{-0.015f, 0.015f}, 0.015f, kWhite);
}

// Outer and inner points alternate, starting with a tip at the angle turn. Twelve tips give 24
// points, 15 degrees apart.
std::vector<Vec2> star_points(Vec2 centre, int tips, float outer, float inner, float turn) {
  std::vector<Vec2> pts;
  for (int k = 0; k < tips * 2; ++k) {
    const float a = turn + 180.0f * static_cast<float>(k) / static_cast<float>(tips);
    pts.push_back(centre + direction_of(a) * (k % 2 == 0 ? outer : inner));
  }
  return pts;
}

void snowflake(Painter& p, Vec2 at, float r, float width, Color c, float turn) {
  // Three lines through the centre make six arms. Multiplying d by s points outwards on either
  // arm, so both get their side branches leaning away from the centre.
  for (int k = 0; k < 3; ++k) {
    const Vec2 d = direction_of(turn + 60.0f * static_cast<float>(k));
    p.line(at - d * r, at + d * r, width, c);
    for (float s : {-1.0f, 1.0f}) {
      const Vec2 tip = at + d * (r * 0.6f * s);
      p.line(tip, tip + rotate(d * s, 45) * (r * 0.3f), width * 0.8f, c);
      p.line(tip, tip + rotate(d * s, -45) * (r * 0.3f), width * 0.8f, c);
    }
  }
}

}  // namespace

void turret(Painter& p, Vec2, float) {
  barrel(p, 0.05f, 0.5f, 0, 0.085f, kSteel);
  turret_body(p, rgb(0xe2553a));
  lens(p, {0.02f, 0.06f}, rgb(0xff4040));
}

void turret_staggered(Painter& p, Vec2, float) {
  barrel(p, 0.05f, 0.5f, 0.085f, 0.06f, kSteel);
  // The second barrel stops at 0.36 and the first at 0.5, which keeps the two muzzles apart along
  // x.
  barrel(p, 0.05f, 0.36f, -0.085f, 0.06f, kSteel);
  turret_body(p, rgb(0x8e4fd6));
  for (int k = 0; k < 3; ++k)
    p.circle({-0.12f + 0.12f * static_cast<float>(k), -0.14f}, 0.03f,
             k == 1 ? rgb(0xffe14d) : with_alpha(rgb(0xffe14d), 0.45f));
  lens(p, {0.02f, 0.07f}, rgb(0xffe14d));
}

void turret_rocket(Painter& p, Vec2, float) {
  const Color olive = rgb(0x4f6b35);
  const auto tube = rounded_rect_points({-0.06f, -0.14f}, {0.42f, 0.14f}, 0.04f, 3);
  p.outlined(tube, Paint::vertical(-0.14f, shade(olive, 0.7f), 0.14f, shade(olive, 1.25f)), kEdge,
             kInk);
  for (int k = 0; k < 3; ++k) {
    // The bands start at 0.18, 0.25 and 0.32 and alternate yellow, dark, yellow. The body, 0.29 in
    // radius, is drawn later and covers part of them.
    const float x = 0.18f + 0.07f * static_cast<float>(k);
    p.fill(std::vector<Vec2>{{x, -0.14f}, {x + 0.035f, -0.14f}, {x + 0.035f, 0.14f}, {x, 0.14f}},
           k % 2 == 0 ? rgb(0xffd23f) : kInk);
  }
  p.outlined(std::vector<Vec2>{{0.42f, -0.1f}, {0.52f, 0}, {0.42f, 0.1f}}, rgb(0xe53935), 0.03f,
             kInk);
  turret_body(p, rgb(0x6b9a3e));
  lens(p, {0.0f, 0.06f}, rgb(0xffa726));
}

namespace {

void freeze_turret_body(Painter& p, Vec2, float) {
  barrel(p, 0.05f, 0.42f, 0, 0.08f, rgb(0xcfeefc));
  const std::vector<Vec2> crystal{{0.4f, 0}, {0.46f, 0.09f}, {0.53f, 0}, {0.46f, -0.09f}};
  p.outlined(crystal, Paint::vertical(-0.1f, rgb(0x3fb6f0), 0.1f, kWhite), 0.025f, kInk);
  turret_body(p, rgb(0x4ab8e8));
}

// Centred on the origin so that turret_freeze can spin it in place by rotation alone.
void freeze_turret_flake(Painter& p, Vec2, float) {
  snowflake(p, {0, 0}, 0.17f, 0.035f, with_alpha(kWhite, 0.9f), 0);
}

void freeze_turret_frost(Painter& p, Vec2, float) {
  p.ellipse({0, -0.27f}, 0.2f, 0.05f, 0, with_alpha(rgb(0x8fe3ff), 0.85f));
}

}  // namespace

void turret_freeze(Parts& parts, Vec2 size, float time) {
  parts.add(freeze_turret_body, size);
  // The flake looks the same after every 60 degrees, so at 20 degrees per unit of time the picture
  // repeats every 3 units.
  parts.add(freeze_turret_flake, size, Affine::turned(30 + time * 20));
  parts.add(freeze_turret_frost, size);
}

void bullet(Painter& p, Vec2 size, float) {
  const float w = size.x, h = size.y, r = h * 0.5f;
  p.ellipse({0, 0}, w * 0.5f, r, 0, with_alpha(rgb(0xffb02e), 0.3f));
  // The tail ends at x = 0 while the body starts at -0.1 of the width, so they overlap and no gap
  // shows between them.
  p.fill(std::vector<Vec2>{{-w * 0.5f, 0}, {0, r * 0.7f}, {0, -r * 0.7f}},
         Paint::linear({-w * 0.5f, 0}, with_alpha(rgb(0xff6a00), 0), {0, 0}, rgb(0xff9a1f, 0.9f)));
  const auto body =
      rounded_rect_points({-w * 0.1f, -r * 0.75f}, {w * 0.5f, r * 0.75f}, r * 0.75f, 4);
  p.fill(body, Paint::linear({-w * 0.1f, 0}, rgb(0xff8c1a), {w * 0.5f, 0}, rgb(0xfff3b0)));
  p.stroke(body, h * 0.1f, rgb(0xb34700));
}

namespace {

// Where a rocket's body starts: its flame burns behind it, along -x.
float rocket_body_left(Vec2 size) {
  // This is -0.2 of the width. The flame, the body and the pivot in rocket all take it from here,
  // because the flame would come loose if they differed.
  return -size.x * 0.5f + size.x * 0.3f;
}

// The flame at its longest; it flickers shorter.
void rocket_flame(Painter& p, Vec2 size, float) {
  // The flame's inner point lies 0.05 of the width inside the body, which is drawn afterwards and
  // hides the join.
  const float w = size.x, h = size.y, l = -w * 0.5f, body_l = rocket_body_left(size);
  p.fill(
      std::vector<Vec2>{{l, 0}, {body_l, h * 0.3f}, {body_l + w * 0.05f, 0}, {body_l, -h * 0.3f}},
      Paint::linear({l, 0}, rgb(0xff3d00, 0.2f), {body_l, 0}, rgb(0xffd23f)));
  p.fill(std::vector<Vec2>{{l + w * 0.12f, 0}, {body_l, h * 0.15f}, {body_l, -h * 0.15f}},
         rgb(0xfff6c2));
}

void rocket_body(Painter& p, Vec2 size, float) {
  const float w = size.x, h = size.y, body_l = rocket_body_left(size);
  const float edge = h * 0.09f, nose_l = w * 0.5f - w * 0.2f;
  const Color red = rgb(0xe53935);
  // The sign mirrors one fin to the other side; the hull comes after them and covers their roots.
  for (float s : {-1.0f, 1.0f})
    p.outlined(std::vector<Vec2>{{body_l - w * 0.04f, s * h * 0.5f},
                                 {body_l + w * 0.16f, s * h * 0.2f},
                                 {body_l, s * h * 0.2f}},
               red, edge, kInk);
  const auto body = rounded_rect_points({body_l, -h * 0.25f}, {nose_l, h * 0.25f}, h * 0.08f, 3);
  p.outlined(body, Paint::vertical(-h * 0.25f, rgb(0xaab2c0), h * 0.25f, kWhite), edge, kInk);
  p.outlined(std::vector<Vec2>{{nose_l, -h * 0.25f}, {w * 0.5f, 0}, {nose_l, h * 0.25f}}, red, edge,
             kInk);
  p.outlined(circle_points({nose_l - w * 0.1f, 0}, h * 0.11f, 16), rgb(0x5ec8ff), edge * 0.8f,
             kInk);
}

}  // namespace

void rocket(Parts& parts, Vec2 size, float time) {
  // The product of the sines lies within -1 and 1, so flicker stays between 0.6 and 1. The two
  // unrelated speeds keep the flame from beating evenly.
  const float flicker = 0.8f + 0.2f * std::sin(time * 47) * std::sin(time * 31 + 1);
  // The flame's length from the body: 0.3 of the rocket at full flicker, shorter below it.
  const float length = (0.3f - 0.32f * (1 - flicker)) / 0.3f;
  // A flicker of 0.6 gives a length of (0.3 - 0.128) / 0.3, about 0.57. Scaling around the body's
  // left end keeps the flame's root fixed while its tip moves.
  parts.add(rocket_flame, size, Affine::scaled(length, 1, {rocket_body_left(size), 0}));
  parts.add(rocket_body, size);
}

namespace {

// Round but for its snowflakes: it spins as a whole.
void freeze_shot_still(Painter& p, Vec2, float) {
  p.circle({0, 0}, 0.5f, Paint::radial({0, 0}, 0.5f, rgb(0xbff0ff, 0.8f), rgb(0x3fb6f0, 0)));
  // The wider blue flake under the narrower white one serves as its outline.
  snowflake(p, {0, 0}, 0.36f, 0.08f, rgb(0x1f8fd0), 0);
  snowflake(p, {0, 0}, 0.34f, 0.045f, kWhite, 0);
  p.circle({0, 0}, 0.09f, kWhite);
}

void explosion_smoke(Painter& p, Vec2, float) {
  for (int k = 0; k < 5; ++k) {
    const Vec2 at = direction_of(72.0f * static_cast<float>(k) + 20) * 0.3f;
    p.circle(at, 0.14f, rgb(0x6d6875, 0.55f));
  }
}

void explosion_outer(Painter& p, Vec2, float) {
  p.outlined(star_points({0, 0}, 12, 0.5f, 0.32f, 0), rgb(0xff6d1f), 0.035f, rgb(0xb3261e));
}

void explosion_inner(Painter& p, Vec2, float) {
  p.fill(star_points({0, 0}, 10, 0.36f, 0.23f, 0), rgb(0xffc93c));
  p.circle({0, 0}, 0.17f, Paint::radial({0, 0}, 0.17f, kWhite, rgb(0xfff1a8)));
}

}  // namespace

void freeze_shot(Parts& parts, Vec2 size, float time) {
  parts.add(freeze_shot_still, size, Affine::turned(time * 180));
}

void explosion(Parts& parts, Vec2 size, float time) {
  // The pulse runs from 0.95 to 1.05, so at its peak the outer star reaches 0.525, slightly past
  // the unit box. The two stars turn in opposite directions, and the smoke keeps still.
  const float pulse = 1 + 0.05f * std::sin(time * 30);
  parts.add(explosion_smoke, size);
  parts.add(explosion_outer, size, Affine::turned(time * 40).then(Affine::scaled(pulse, pulse)));
  parts.add(explosion_inner, size,
            Affine::turned(12 - time * 60).then(Affine::scaled(pulse, pulse)));
}

void spikes(Painter& p, Vec2 size, float) {
  const float w = size.x, h = size.y, base_top = -h * 0.5f + h * 0.22f;
  // Rounds to whole spikes about 0.7 of the height wide, then step stretches them to fill the
  // width exactly. For 3 by 0.5, 3 / 0.35 is 8.57, so there are 9 spikes of 0.333 each. The
  // minimum of 1 keeps a narrow strip from dividing by zero.
  const int n = std::max(1, static_cast<int>(std::lround(w / (h * 0.7f))));
  const float step = w / static_cast<float>(n);
  const float edge = std::min(0.04f, h * 0.06f);
  for (int k = 0; k < n; ++k) {
    const float x0 = -w * 0.5f + step * static_cast<float>(k), xm = x0 + step * 0.5f;
    const Vec2 tip{xm, h * 0.5f};
    // A light left half and a dark right half make the spike look solid; the outline then goes
    // round both as one triangle.
    p.triangle({x0, base_top}, {xm, base_top}, tip, rgb(0xe9edf2));
    p.triangle({xm, base_top}, {x0 + step, base_top}, tip, rgb(0x9aa5b4));
    p.stroke(std::vector<Vec2>{{x0, base_top}, {x0 + step, base_top}, tip}, edge, kInk);
    p.circle(tip - Vec2{0, h * 0.06f}, h * 0.035f, rgb(0xd83a3a, 0.8f));
  }
  // Drawn last so that it covers the lower edge of the spikes' outlines.
  const auto base = rounded_rect_points({-w * 0.5f, -h * 0.5f}, {w * 0.5f, base_top}, h * 0.05f, 2);
  p.outlined(base, Paint::vertical(-h * 0.5f, rgb(0x30343f), base_top, rgb(0x5b6474)), edge, kInk);
}

namespace {

// A fire zone's flames stand side by side, each about half as wide as the zone is high.
int flame_count(Vec2 size) {
  // A zone of 3 by 1 gets 6 flames. There is at least one, which fire relies on when it divides
  // the width by this count.
  return std::max(1, static_cast<int>(std::lround(size.x / (size.y * 0.5f))));
}

void fire_glow(Painter& p, Vec2 size, float) {
  const float w = size.x, base = -size.y * 0.5f;
  p.fill(std::vector<Vec2>{{-w * 0.5f, base}, {w * 0.5f, base}, {w * 0.5f, 0}, {-w * 0.5f, 0}},
         Paint::vertical(base, rgb(0xff8a00, 0.5f), 0, rgb(0xff8a00, 0)));
}

// The scale applies to both the width and the height of a flame within its cell.
struct FlameLayer {
  float scale;
  unsigned colour;
};
// Ordered from back to front, largest first. A new layer also needs an entry in kFlames and a
// higher loop limit in fire.
constexpr FlameLayer kFlameLayers[] = {{1.0f, 0xf0441f}, {0.72f, 0xff9d1c}, {0.45f, 0xffe78a}};

// One flame of a layer at its full height, upright, in a cell as wide as the zone's step and
// as high as the zone.
template <int Layer>
void flame(Painter& p, Vec2 cell, float) {
  // The layer is a template argument because a Drawing is a plain function pointer called with
  // just a painter, a size and a time.
  const FlameLayer& layer = kFlameLayers[Layer];
  const float base = -cell.y * 0.5f, height = cell.y * layer.scale;
  const float r = cell.x * 0.42f * layer.scale;
  // The lower half circle rests on the base, and the single point added after it draws the sides
  // up to a tip.
  std::vector<Vec2> shape = arc_points({0, base + r}, r, 180, 360, 10);
  shape.push_back({0, base + height});
  const Color c = rgb(layer.colour);
  p.fill(shape, Paint::vertical(base, c, base + height, shade(c, 1.2f)));
}

constexpr Drawing kFlames[] = {flame<0>, flame<1>, flame<2>};

void power_wave_still(Painter& p, Vec2, float) {
  p.circle({0, 0}, 0.5f, Paint::radial({0, 0}, 0.5f, rgb(0x7ff6ff, 0), rgb(0x7ff6ff, 0.55f)));
  p.ring({0, 0}, 0.46f, 0.06f, rgb(0xe6fdff));
  p.ring({0, 0}, 0.38f, 0.025f, rgb(0x7ff6ff, 0.7f));
  for (int k = 0; k < 12; ++k) {
    const float a = 30.0f * static_cast<float>(k);
    // Each spoke ends 8 degrees further round than it starts, so the slant shows which way the
    // wave spins.
    p.line(direction_of(a) * 0.4f, direction_of(a + 8) * 0.49f, 0.02f, with_alpha(kWhite, 0.8f));
  }
}

void power_orb_glow(Painter& p, Vec2, float) {
  p.circle({0, 0}, 0.5f, Paint::radial({0, 0}, 0.5f, rgb(0x9ffcff, 0.9f), rgb(0x2fb8ff, 0)));
}

void power_orb_core(Painter& p, Vec2, float) {
  p.circle({0, 0}, 0.2f, Paint::radial({0, 0}, 0.2f, kWhite, rgb(0xbff8ff)));
  for (int k = 0; k < 3; ++k) {
    const float a = 120.0f * static_cast<float>(k);
    // Each arc covers 70 of its 120 degrees; the 50-degree gaps make the turning visible.
    p.stroke(arc_points({0, 0}, 0.3f, a, a + 70, 10), 0.025f, with_alpha(kWhite, 0.85f), false);
  }
}

}  // namespace

void fire(Parts& parts, Vec2 size, float time) {
  parts.add(fire_glow, size);
  const int n = flame_count(size);
  const float step = size.x / static_cast<float>(n), base = -size.y * 0.5f;
  // Layers are the outer loop so that all flames of one colour lie behind all flames of the next,
  // even where neighbours overlap. Six flames make 19 parts with the glow.
  for (int layer = 0; layer < 3; ++layer) {
    const float full = size.y * kFlameLayers[layer].scale;
    for (int k = 0; k < n; ++k) {
      // The phase depends on the flame and not on the layer, so neighbours move out of step while
      // the three colours of one flame move together.
      const float phase = static_cast<float>(k) * 1.7f;
      const float cx = -size.x * 0.5f + step * (static_cast<float>(k) + 0.5f);
      // Each flame rises and falls from its base and sways at its tip.
      const float rise = 0.78f + 0.22f * std::sin(time * 9 + phase);
      // Dividing by the layer's full height gives the tips of all three layers the same sideways
      // shift, at most 0.15 of a step.
      const float lean = std::sin(time * 6 + phase) * step * 0.15f / full;
      // Works out to x + cx + lean * (y - base) and base + rise * (y - base), so the foot stays
      // put. With height 1 and rise 0.8, the foot remains at -0.5 while the tallest tip drops from
      // 0.5 to 0.3.
      const Affine sway{1, 0, lean, rise, cx - lean * base, base * (1 - rise)};
      parts.add(kFlames[layer], {step, size.y}, sway);
    }
  }
}

void power_wave(Parts& parts, Vec2 size, float time) {
  parts.add(power_wave_still, size, Affine::turned(time * 90));
}

void power_orb(Parts& parts, Vec2 size, float time) {
  // The glow shrinks to 0.7 at the least, a radius of 0.35, so it still surrounds the core's arcs
  // at 0.3, which turn but do not pulse.
  const float pulse = 0.85f + 0.15f * std::sin(time * 8);
  parts.add(power_orb_glow, size, Affine::scaled(pulse, pulse));
  parts.add(power_orb_core, size, Affine::turned(time * 200));
}

}  // namespace kb::art
