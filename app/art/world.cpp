// Level pieces and backgrounds. These stretch to any size: patterns (pebbles, bricks, bars,
// stars) repeat at a fixed size in the sprite's own units instead of stretching.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/art/drawings.hpp"

namespace kb::art {

namespace {

// A repeatable pseudo-random value in 0..1 for a pattern cell, so that patterns stay put.
float noise(int x, int y, int salt = 0) {
  // Unsigned arithmetic wraps on overflow, so huge or negative cell numbers still give a defined,
  // repeatable value.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                    static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(salt) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  // Dividing 16 bits by 65535 includes both ends, so the result can be exactly 0 or exactly 1.
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Steps needed to cover length, rounded up: 1 over a step of 0.32 gives 4. The result is at least
// 1, so callers may divide by it, and at most cap, which bounds the work on a huge block. Past the
// cap, a pattern with a fixed step stops short: 200 rows of 0.6 cover 120 units.
int count(float length, float step, int cap = 4000) {
  return std::clamp(static_cast<int>(std::ceil(length / step)), 1, cap);
}

// The outline is 8% of the shorter side, 0.04 for 0.5, and stops growing at 0.05, which a side of
// 0.625 reaches.
float edge_for(Vec2 size) {
  return std::min(0.05f, std::min(size.x, size.y) * 0.08f);
}

std::vector<Vec2> box_points(Vec2 size) {
  const float w = size.x * 0.5f, h = size.y * 0.5f;
  return {{-w, -h}, {w, -h}, {w, h}, {-w, h}};
}

// Dots scattered over a block: pebbles in the ground, craters on the moon.
template <class Draw>
void scatter(Vec2 lo, Vec2 hi, float cell, int salt, Draw draw) {
  const int nx = count(hi.x - lo.x, cell), ny = count(hi.y - lo.y, cell, 200);
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      // One value decides both whether the cell gets a dot and how large it is, so drawn dots have
      // r from 0.45 to 1.
      const float r = noise(i, j, salt);
      if (r < 0.45f) continue;
      // The offsets use the next two salts, so a dot's place does not depend on its r. Each
      // scatter thus takes three salts in a row: 7 to 9 for pebbles, 11 to 13 for craters.
      const Vec2 at{lo.x + (static_cast<float>(i) + noise(i, j, salt + 1)) * cell,
                    lo.y + (static_cast<float>(j) + noise(i, j, salt + 2)) * cell};
      // Since count rounds up, the last row and column can reach past hi; dots there, or close to
      // that edge, are dropped. This also leaves a region with no height empty, although count
      // still gives it one row.
      if (at.x < hi.x - cell * 0.2f && at.y < hi.y - cell * 0.2f) draw(at, r);
    }
}

// A line of hills across the whole width, from a wave of a few sines.
std::vector<Vec2> hill_line(Vec2 size, float y, float amplitude, float waves, float phase) {
  // About 24 steps per screen height of width keep the curve equally smooth on wide backgrounds:
  // 16 by 9 gives 42 steps.
  const int n = std::clamp(static_cast<int>(24 * size.x / size.y), 24, 600);
  std::vector<Vec2> pts;
  for (int k = 0; k <= n; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(n);
    const float a = t * waves * 6.2831853f + phase;
    // The weights 0.6 and 0.4 add up to 1, so the line never leaves y by more than amplitude.
    pts.push_back({-size.x * 0.5f + size.x * t,
                   y + amplitude * (std::sin(a) * 0.6f + std::sin(a * 2.3f + 1) * 0.4f)});
  }
  return pts;
}

void cloud(Painter& p, Vec2 at, float s) {
  const Color c = with_alpha(kWhite, 0.92f);
  // This ellipse sets half the cloud's width, 1.6 s, and the last circle half its height, 0.45 s +
  // 0.7 s = 1.15 s. kCloudBox is twice those figures, so it has to change along with them.
  p.ellipse(at, s * 1.6f, s * 0.55f, 0, c);
  p.circle(at + Vec2{-s * 0.55f, s * 0.3f}, s * 0.55f, c);
  p.circle(at + Vec2{s * 0.3f, s * 0.45f}, s * 0.7f, c);
}

// The band along a block's top edge (grass, moon dust), with a ragged upper line.
void crust(Painter& p, Vec2 size, float thickness, float ragged, Color low, Color high) {
  const float w = size.x * 0.5f, h = size.y * 0.5f;
  std::vector<Vec2> line;
  // Even points lie on the top edge and odd ones lower by ragged. A width of 0.55 makes 6 steps,
  // so 7 points. ragged has to stay below thickness, or the notches would cut through the band.
  const int n = count(size.x, 0.1f);
  for (int k = 0; k <= n; ++k)
    line.push_back({-w + size.x * static_cast<float>(k) / static_cast<float>(n),
                    h - (k % 2 == 0 ? 0.0f : ragged)});
  p.area_under(line, h - thickness, Paint::vertical(h - thickness, low, h, high));
}

}  // namespace

namespace {

void ground_body(Painter& p, Vec2 size, float) {
  const float h = size.y * 0.5f;
  p.fill(box_points(size), Paint::vertical(-h, rgb(0x6e4322), h, rgb(0xa86d38)));
}

// The earth under the ground the ball rolls on: darker, with no grass on it.
void deep_body(Painter& p, Vec2 size, float) {
  const float h = size.y * 0.5f;
  p.fill(box_points(size), Paint::vertical(-h, rgb(0x55331a), h, rgb(0x7a4a26)));
}

// 35% of the block's height, at most 0.24: a block 0.5 high gets 0.175. Both ground and ground_top
// take it from here, so the pebbles' centres stop below the grass that is drawn.
float grass_of(Vec2 size) {
  return std::min(0.24f, size.y * 0.35f);
}

// An oval the size of its box, to be tinted: a pebble.
void pebble(Painter& p, Vec2 size, float) {
  p.ellipse({0, 0}, size.x * 0.5f, size.y * 0.5f, 0, kWhite);
}

void ground_top(Painter& p, Vec2 size, float) {
  const float w = size.x * 0.5f, h = size.y * 0.5f, grass = grass_of(size);
  crust(p, size, grass, 0.05f, rgb(0x3f8f2f), rgb(0x79cf52));
  p.fill(
      std::vector<Vec2>{
          {-w, h - grass - 0.035f}, {w, h - grass - 0.035f}, {w, h - grass}, {-w, h - grass}},
      rgb(0x2f6b24));
  p.stroke(box_points(size), edge_for(size), kInk);
}

void moon_body(Painter& p, Vec2 size, float) {
  const float h = size.y * 0.5f;
  p.fill(box_points(size), Paint::vertical(-h, rgb(0x4d4868), h, rgb(0x8e8aae)));
}

void moon_deep_body(Painter& p, Vec2 size, float) {
  const float h = size.y * 0.5f;
  p.fill(box_points(size), Paint::vertical(-h, rgb(0x3e3a56), h, rgb(0x6a6688)));
}

void crater(Painter& p, Vec2 size, float) {
  const float cr = size.x * 0.5f;
  p.ellipse({0, 0}, cr, cr * 0.7f, 0, rgb(0x5a5578));
  // The lighter floor spans -0.25 to 0.65 of cr, inside the rim's -0.7 to 0.7, so the dark rim
  // shows mostly at the bottom.
  p.ellipse({0, cr * 0.2f}, cr * 0.8f, cr * 0.45f, 0, rgb(0x6b6690));
}

void moon_top(Painter& p, Vec2 size, float) {
  crust(p, size, std::min(0.16f, size.y * 0.3f), 0.03f, rgb(0xa9a5c9), rgb(0xdcd8f2));
  p.stroke(box_points(size), edge_for(size), kInk);
}

void wall_fill(Painter& p, Vec2 size, float) {
  p.fill(box_points(size), rgb(0x4f5466));
}

// A brick filling its box but for the mortar, shaded by its tint.
void brick(Painter& p, Vec2 size, float) {
  const float w = size.x * 0.5f, h = size.y * 0.5f, gap = 0.04f;
  const Color c = rgb(0x8d93a8);
  // The gap is taken off every side, so two neighbouring bricks stand 0.08 apart. A box no larger
  // than twice the gap would turn inside out, which is why wall skips those; its own gap must
  // match this one.
  p.rounded_rect({-w + gap, -h + gap}, {w - gap, h - gap}, 0.04f,
                 Paint::vertical(-h, shade(c, 0.85f), h, c));
}

void outline(Painter& p, Vec2 size, float) {
  p.stroke(box_points(size), edge_for(size), kInk);
}

// Earth with pebbles up to `top`, the height of its crust.
void earth(Parts& parts, Vec2 size, Drawing body, float top) {
  const float w = size.x * 0.5f, h = size.y * 0.5f;
  // Parts are added back to front: the body here, then the pebbles, and last the crust or outline
  // that the caller adds.
  parts.add(body, size);
  // The dot's r drives everything about a pebble. With r = 0.8 it is 0.144 by 0.096, turned by 72
  // degrees and, being over 0.75, in the lighter colour. Scaling and turning come before the move,
  // so they act about the pebble's own centre.
  scatter({-w, -h}, {w, h - top}, 0.6f, 7, [&](Vec2 at, float r) {
    // One pebble, sized by its placement: made once, however many sizes the ground shows.
    parts.add(pebble, {0.18f, 0.12f},
              Affine::scaled(r, r).then(Affine::turned(r * 90)).then(Affine::moved(at)),
              r > 0.75f ? rgb(0xc48a52) : rgb(0x5a351a));
  });
}

// Moon rock with craters up to `top`, the height of its dust.
void moon_rock(Parts& parts, Vec2 size, Drawing body, float top) {
  const float w = size.x * 0.5f, h = size.y * 0.5f;
  parts.add(body, size);
  // Craters are scaled but not turned, so their shadowed side stays at the bottom on all of them.
  scatter({-w, -h}, {w, h - top}, 0.8f, 11, [&](Vec2 at, float r) {
    parts.add(crater, {0.24f, 0.24f}, Affine::scaled(r, r).then(Affine::moved(at)));
  });
}

}  // namespace

void ground(Parts& parts, Vec2 size, float) {
  earth(parts, size, ground_body, grass_of(size));
  parts.add(ground_top, size);
}

void ground_deep(Parts& parts, Vec2 size, float) {
  earth(parts, size, deep_body, 0);
  parts.add(outline, size);
}

void ground_moon(Parts& parts, Vec2 size, float) {
  // The craters keep 0.25 clear of the top, more than the dust's 0.16 at most, since a crater
  // reaches up beyond its centre. A block lower than 0.25 gets no craters.
  moon_rock(parts, size, moon_body, 0.25f);
  parts.add(moon_top, size);
}

void ground_moon_deep(Parts& parts, Vec2 size, float) {
  moon_rock(parts, size, moon_deep_body, 0);
  parts.add(outline, size);
}

void wall(Parts& parts, Vec2 size, float) {
  const float w = size.x * 0.5f, h = size.y * 0.5f;
  parts.add(wall_fill, size);
  // A block smaller than one brick shrinks the brick to its own size instead of cutting it.
  const float bh = std::min(0.35f, size.y), bw = std::min(0.7f, size.x), gap = 0.04f;
  const int rows = count(size.y, bh, 400);
  for (int j = 0; j < rows; ++j) {
    const float y0 = -h + bh * static_cast<float>(j), y1 = std::min(y0 + bh, h);
    // Odd rows start half a brick further left, and the shift is added to the width before
    // counting so that they still reach the right end. At width 2, an even row has bricks of 0.7,
    // 0.7 and 0.6, an odd row 0.35, 0.7, 0.7 and 0.25.
    const float shift = (j % 2 == 0) ? 0 : bw * 0.5f;
    const int cols = count(size.x + shift, bw, 400);
    for (int i = 0; i < cols; ++i) {
      const float x0 = std::max(-w, -w - shift + bw * static_cast<float>(i));
      const float x1 = std::min(w, -w - shift + bw * static_cast<float>(i + 1));
      if (x1 - x0 < gap * 2 || y1 - y0 < gap * 2) continue;
      // The shade runs from 0.88 to 1; noise above 0.6 is capped, so a good share of the bricks
      // keep their full colour.
      const float f = std::min(1.0f, 0.88f + 0.2f * noise(i, j, 3));
      // A cut brick is drawn at its real size rather than scaled, which keeps its mortar and
      // corners as wide as its neighbours'. Whole bricks share one size, so one drawing can serve
      // them all.
      parts.add(brick, {x1 - x0, y1 - y0}, Affine::moved({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}),
                {f, f, f, 1});
    }
  }
  parts.add(outline, size);
}

void box(Painter& p, Vec2 size, float) {
  const float w = size.x * 0.5f, h = size.y * 0.5f, s = std::min(size.x, size.y);
  const Color wood = rgb(0xd39552), dark = rgb(0x8a5a2b);
  p.fill(box_points(size), Paint::vertical(-h, shade(wood, 0.85f), h, wood));
  // Planks are about a quarter of the shorter side high, and there are at least two: a square box
  // has 4, one twice as high as wide has 8.
  const int planks = std::max(2, static_cast<int>(std::lround(size.y / (s * 0.25f))));
  for (int k = 1; k < planks; ++k) {
    const float y = -h + size.y * static_cast<float>(k) / static_cast<float>(planks);
    p.line({-w, y}, {w, y}, s * 0.025f, with_alpha(dark, 0.6f));
  }
  const float f = s * 0.14f;
  // The brace is a dark line with a narrower light one on top, leaving a dark border of 0.03 s on
  // each side. It comes before the frame, which then covers its ends.
  p.line({-w + f, -h + f}, {w - f, h - f}, s * 0.13f, dark);
  p.line({-w + f, -h + f}, {w - f, h - f}, s * 0.07f, shade(wood, 0.9f));
  // The stroke's middle runs half its width inside the edge, so the frame's outer side meets the
  // box's edge.
  p.stroke(rounded_rect_points({-w + f * 0.5f, -h + f * 0.5f}, {w - f * 0.5f, h - f * 0.5f},
                               s * 0.03f, 2),
           f, dark);
  for (float x : {-1.0f, 1.0f})
    for (float y : {-1.0f, 1.0f})
      p.circle({x * (w - f * 0.5f), y * (h - f * 0.5f)}, s * 0.03f, rgb(0xc9ced6));
  p.stroke(box_points(size), edge_for(size), kInk);
}

void cage(Painter& p, Vec2 size, float) {
  const float w = size.x * 0.5f, h = size.y * 0.5f;
  const float rail = std::min(0.2f, size.y * 0.12f), bar = std::min(0.09f, size.x * 0.2f);
  const Color iron = rgb(0x4a4f5c);
  const int n = count(size.x, 0.32f, 400);
  for (int k = 0; k <= n; ++k) {
    // n is the number of spaces, so there is one bar more: width 1 gives 4 spaces and 5 bars. The
    // clamp pulls the two outer bars in by half their width, so they stay within the box.
    const float x = std::clamp(-w + size.x * static_cast<float>(k) / static_cast<float>(n),
                               -w + bar * 0.5f, w - bar * 0.5f);
    const auto pts = rounded_rect_points({x - bar * 0.5f, -h}, {x + bar * 0.5f, h}, bar * 0.3f, 2);
    p.outlined(pts, Paint::linear({x - bar * 0.5f, 0}, rgb(0x9aa2b3), {x + bar * 0.5f, 0}, iron),
               0.02f, kInk);
  }
  // The rails come after the bars to cover their ends.
  for (float y : {-h, h - rail}) {
    const auto pts = rounded_rect_points({-w, y}, {w, y + rail}, rail * 0.3f, 2);
    p.outlined(pts, Paint::vertical(y, iron, y + rail, rgb(0x7b8394)), 0.03f, kInk);
  }
}

namespace {

void season1_sky(Painter& p, Vec2 size, float) {
  const float h = size.y * 0.5f;
  p.fill(box_points(size), Paint::vertical(-h, rgb(0xe4f6ff), h, rgb(0x5fb8f0)));
}

void season1_sun(Painter& p, Vec2 size, float) {
  // Sizes are measured in u, the height, so a wider background keeps the sun round and equally
  // large; only its place across follows the width.
  const float w = size.x * 0.5f, h = size.y * 0.5f, u = size.y;
  const Vec2 sun{-w + size.x * 0.78f, h - u * 0.22f};
  p.circle(sun, u * 0.2f, Paint::radial(sun, u * 0.2f, rgb(0xfff3b0, 0.8f), rgb(0xfff3b0, 0)));
  p.circle(sun, u * 0.08f, rgb(0xffe066));
}

// A cloud of size s fills a box of 3.2 s by 2.3 s about its centre.
constexpr Vec2 kCloudBox{3.2f, 2.3f};

void cloud_piece(Painter& p, Vec2 size, float) {
  // Undoes the kCloudBox * s that the background passes as the size, giving back s.
  cloud(p, {0, 0}, size.x / kCloudBox.x);
}

void season1_hills(Painter& p, Vec2 size, float) {
  const float h = size.y * 0.5f, u = size.y;
  // The number of waves grows with the width, so hills repeat instead of stretching: 16 by 9 gives
  // 16 / 9 * 1.3, about 2.3 waves. The near hills are lower and are painted afterwards, over the
  // far ones.
  const auto far = hill_line(size, -h + u * 0.36f, u * 0.06f, size.x / u * 1.3f, 0.4f);
  p.area_under(far, -h, Paint::vertical(-h, rgb(0x8fcf8a), -h + u * 0.4f, rgb(0xa9dca3)));
  const auto near = hill_line(size, -h + u * 0.2f, u * 0.05f, size.x / u * 2.1f, 2.0f);
  p.area_under(near, -h, Paint::vertical(-h, rgb(0x4e9a3f), -h + u * 0.25f, rgb(0x6fbf5f)));
}

}  // namespace

void background_season1(Parts& parts, Vec2 size, float) {
  const float w = size.x * 0.5f, h = size.y * 0.5f, u = size.y;
  parts.add(season1_sky, size);
  parts.add(season1_sun, size);
  const int clouds = std::clamp(static_cast<int>(size.x / u * 3), 2, 200);
  for (int k = 0; k < clouds; ++k) {
    // Each cloud stays within 30 to 70% of its own slot across the width, which spreads them
    // evenly without a visible grid. The second argument of noise keeps place, height and size
    // independent.
    const float x = -w + size.x * (static_cast<float>(k) + 0.3f + 0.4f * noise(k, 0, 5)) /
                             static_cast<float>(clouds);
    const float s = u * (0.04f + 0.03f * noise(k, 2, 5));
    parts.add(cloud_piece, kCloudBox * s,
              Affine::moved({x, h - u * (0.15f + 0.2f * noise(k, 1, 5))}));
  }
  parts.add(season1_hills, size);
}

namespace {

void season2_sky(Painter& p, Vec2 size, float) {
  const float h = size.y * 0.5f;
  p.fill(box_points(size), Paint::vertical(-h, rgb(0x5a3a8a), h, rgb(0x140f33)));
}

void season2_star(Painter& p, Vec2 size, float) {
  p.circle({0, 0}, size.x * 0.5f, kWhite);
}

void season2_moon_and_hills(Painter& p, Vec2 size, float) {
  const float w = size.x * 0.5f, h = size.y * 0.5f, u = size.y;
  const Vec2 moon{-w + size.x * 0.3f, h - u * 0.25f};
  p.circle(moon, u * 0.2f, Paint::radial(moon, u * 0.2f, rgb(0xfff7d6, 0.35f), rgb(0xfff7d6, 0)));
  p.circle(
      moon, u * 0.1f,
      Paint::radial(moon + Vec2{-u * 0.03f, u * 0.03f}, u * 0.13f, rgb(0xfffbe6), rgb(0xe8dcae)));
  for (Vec2 c : {Vec2{0.03f, 0.02f}, Vec2{-0.04f, -0.03f}, Vec2{0.02f, -0.05f}})
    p.circle(moon + c * u, u * 0.018f, rgb(0xd8cb98));
  const auto far = hill_line(size, -h + u * 0.3f, u * 0.07f, size.x / u * 1.1f, 1.0f);
  p.area_under(far, -h, Paint::vertical(-h, rgb(0x2e2257), -h + u * 0.35f, rgb(0x46357a)));
  const auto near = hill_line(size, -h + u * 0.15f, u * 0.05f, size.x / u * 1.9f, 3.0f);
  p.area_under(near, -h, rgb(0x221a45));
}

// The rays turn about a point below the middle; they reach past every corner.
Vec2 rays_centre(Vec2 size) {
  return {0, -size.y * 0.1f};
}

void menu_sky(Painter& p, Vec2 size, float) {
  const float h = size.y * 0.5f;
  p.fill(box_points(size), Paint::vertical(-h, rgb(0xff6f91), h, rgb(0xffb347)));
}

void menu_rays(Painter& p, Vec2 size, float) {
  const Vec2 c = rays_centre(size);
  // The longer side is far enough: the farthest corner is half the width across and 0.6 of the
  // height up from the centre, at most 0.78 of that side away.
  const float reach = std::max(size.x, size.y);
  for (int k = 0; k < 16; ++k) {
    // Sixteen rays 22.5 degrees apart close the full circle; each is 11 wide, so light and gap are
    // nearly equal.
    const float a = 22.5f * static_cast<float>(k);
    p.fill(std::vector<Vec2>{c, c + direction_of(a) * reach, c + direction_of(a + 11) * reach},
           with_alpha(kWhite, 0.07f));
  }
}

void menu_bubbles(Painter& p, Vec2 size, float) {
  const float w = size.x * 0.5f, h = size.y * 0.5f, u = size.y;
  for (int k = 0; k < 10; ++k) {
    const Vec2 at{-w + size.x * noise(k, 0, 4), -h + size.y * noise(k, 1, 4)};
    p.circle(at, u * (0.04f + 0.08f * noise(k, 2, 4)), with_alpha(kWhite, 0.1f));
  }
}

}  // namespace

void background_season2(Parts& parts, Vec2 size, float time) {
  const float w = size.x * 0.5f, h = size.y * 0.5f, u = size.y;
  parts.add(season2_sky, size);
  const int stars = std::clamp(static_cast<int>(size.x / u * 40), 10, 3000);
  for (int k = 0; k < stars; ++k) {
    // No star is placed in the lowest quarter, nearly all of which the hills, added last, cover.
    const Vec2 at{-w + size.x * noise(k, 0, 9), -h + u * 0.25f + u * 0.75f * noise(k, 1, 9)};
    // Opacity swings between 0.1 and 1, and adding k puts each star at a different point of the
    // swing. Only the tint depends on time, so the star's drawing can be reused.
    const float twinkle = 0.55f + 0.45f * std::sin(time * 2 + static_cast<float>(k));
    const float d = 2 * u * (0.002f + 0.004f * noise(k, 2, 9));
    parts.add(season2_star, {d, d}, Affine::moved(at), with_alpha(kWhite, twinkle));
  }
  parts.add(season2_moon_and_hills, size);
}

void background_menu(Parts& parts, Vec2 size, float time) {
  parts.add(menu_sky, size);
  // The rays reach far outside the box, so this part is cut. It has to turn about the same point
  // menu_rays draws from, or the whole fan would swing around. The picture repeats after 22.5 / 4,
  // about 5.6 seconds.
  parts.add_cut(menu_rays, size, Affine::turned(time * 4, rays_centre(size)));
  parts.add(menu_bubbles, size);
}

// Both cues ignore the size and use fixed coordinates within half a unit of the centre, so they
// fit a box of 1 by 1.
void cue_jump(Painter& p, Vec2, float) {
  const Color dust = rgb(0xf4efe6, 0.9f);
  for (Vec2 c : {Vec2{-0.28f, -0.2f}, Vec2{0.28f, -0.2f}, Vec2{-0.12f, -0.28f}, Vec2{0.12f, -0.28f},
                 Vec2{0, -0.22f}})
    p.outlined(circle_points(c, 0.13f, 20), dust, 0.025f, with_alpha(kInk, 0.4f));
  for (float x : {-0.3f, 0.0f, 0.3f})
    p.line({x, 0.05f}, {x, 0.4f}, 0.04f, with_alpha(kWhite, 0.7f));
}

void cue_down(Painter& p, Vec2, float) {
  p.ellipse({0, -0.3f}, 0.48f, 0.12f, 0, rgb(0xffffff, 0.35f));
  p.stroke(ellipse_points({0, -0.3f}, 0.48f, 0.12f, 0, 36), 0.035f, with_alpha(kWhite, 0.8f));
  // The middle point is the lowest of the three, so each open stroke is an arrowhead pointing
  // down.
  for (float x : {-0.25f, 0.0f, 0.25f})
    p.stroke(std::vector<Vec2>{{x - 0.08f, 0.2f}, {x, 0.08f}, {x + 0.08f, 0.2f}}, 0.045f,
             with_alpha(kWhite, 0.85f), false);
}

}  // namespace kb::art
