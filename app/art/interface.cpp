// Menus, buttons and the on-screen controls. Icon buttons are round and coloured by what
// they do (green goes on, orange goes back, purple is an advert); icons are white.
#include <algorithm>

#include "app/art/drawings.hpp"

namespace kb::art {

namespace {

// Set once at start-up by rgb(), which reads no other global, so the order in which files are
// initialised does not matter here.
const Color kGreen = rgb(0x43c24a), kBlue = rgb(0x3a8ee6), kOrange = rgb(0xf39c2b);

// A round, raised button face; its icon is drawn after it.
void round_button(Painter& p, Color face) {
  // The dark discs sit lower than the face, so a thin lip shows under the button: they reach down
  // to -0.495 and the face only to -0.44. That is still inside the half unit around the origin.
  p.circle({0, -0.035f}, 0.46f, shade(face, 0.55f));
  p.circle({0, -0.035f}, 0.46f, with_alpha(kInk, 0.35f));
  p.circle({0, 0.01f}, 0.45f,
           Paint::vertical(-0.45f, shade(face, 0.82f), 0.45f, shade(face, 1.2f)));
  p.ellipse({0, 0.22f}, 0.3f, 0.14f, 0, with_alpha(kWhite, 0.22f));
  p.ring({0, -0.01f}, 0.475f, kEdge, kInk);
}

// An icon as white shapes over a soft shadow.
template <class Icon>
void icon(Painter&, Icon draw) {
  // draw runs twice, so an icon must take its colour and offset from its arguments for every part.
  // The shadow goes first, or it would dim the white shapes.
  draw(with_alpha(kInk, 0.3f), Vec2{0, -0.03f});
  draw(kWhite, Vec2{0, 0});
}

std::vector<Vec2> moved(std::vector<Vec2> pts, Vec2 by) {
  for (Vec2& q : pts) q = q + by;
  return pts;
}

void speaker(Painter& p, Color c, Vec2 o) {
  p.fill(moved({{-0.22f, -0.08f}, {-0.12f, -0.08f}, {-0.12f, 0.08f}, {-0.22f, 0.08f}}, o), c);
  // Starts 0.01 inside the box's right side, so that no gap opens between the two softened edges.
  p.fill(moved({{-0.13f, -0.08f}, {0.02f, -0.2f}, {0.02f, 0.2f}, {-0.13f, 0.08f}}, o), c);
}

// dir is 1 for an arrow to the left and -1 for one to the right; every x is multiplied by it.
void arrow(Painter& p, Color c, Vec2 o, float dir) {
  p.fill(moved({{-0.22f * dir, 0}, {-0.02f * dir, 0.19f}, {-0.02f * dir, -0.19f}}, o), c);
  // With dir -1 the two ends change places (0.05 and -0.2), and min and max put them in order
  // again: rounded_rect_points() takes half the shorter side as the upper limit of a clamp, which
  // must not be negative.
  p.rounded_rect(Vec2{std::min(-0.05f * dir, 0.2f * dir), -0.065f} + o,
                 Vec2{std::max(-0.05f * dir, 0.2f * dir), 0.065f} + o, 0.03f, c);
}

// dir 1 points up and -1 down. The line stays open, as closing it would add a third side.
void chevron(Painter& p, Color c, Vec2 o, float dir) {
  p.stroke(moved({{-0.17f, -0.07f * dir}, {0, 0.1f * dir}, {0.17f, -0.07f * dir}}, o), 0.1f, c,
           false);
}

// at moves the whole drawing and s scales it about that point, line widths included. The body is
// drawn after the shackle and hides its ends, which stop at 0.06 while the body's top is at 0.08.
void padlock(Painter& p, Vec2 at, float s) {
  p.stroke(arc_points(at + Vec2{0, 0.06f * s}, 0.16f * s, 0, 180, 16), 0.075f * s, rgb(0x9aa3b5),
           false);
  p.stroke(arc_points(at + Vec2{0, 0.06f * s}, 0.16f * s, 0, 180, 16), 0.02f * s,
           with_alpha(kWhite, 0.5f), false);
  const auto body =
      rounded_rect_points(at + Vec2{-0.24f, -0.3f} * s, at + Vec2{0.24f, 0.08f} * s, 0.06f * s, 4);
  // Paint coordinates are in the drawing's space, not the shape's, so the ramp has to be moved and
  // scaled like the points.
  p.outlined(body, Paint::vertical(at.y - 0.3f * s, rgb(0xd99a1e), at.y + 0.08f * s, rgb(0xffd45a)),
             kEdge * s, kInk);
  p.circle(at + Vec2{0, -0.08f} * s, 0.05f * s, kInk);
  p.triangle(at + Vec2{0, -0.1f} * s, at + Vec2{0.035f, -0.21f} * s, at + Vec2{-0.035f, -0.21f} * s,
             kInk);
}

void tile(Painter& p, Color face) {
  // The dark slab and the face are equally tall but 0.06 apart in height, which leaves a lip at
  // the bottom; the outline at the end goes round both together.
  p.rounded_rect({-0.45f, -0.47f}, {0.45f, 0.41f}, 0.18f, shade(face, 0.6f));
  p.rounded_rect({-0.45f, -0.41f}, {0.45f, 0.47f}, 0.18f,
                 Paint::vertical(-0.41f, shade(face, 0.85f), 0.47f, shade(face, 1.15f)));
  p.rounded_rect({-0.32f, 0.2f}, {0.32f, 0.38f}, 0.09f, with_alpha(kWhite, 0.25f));
  p.rounded_outline({-0.45f, -0.47f}, {0.45f, 0.47f}, 0.18f, kEdge, kInk);
}

std::vector<Vec2> star_shape(float outer, float inner) {
  std::vector<Vec2> pts;
  pts.reserve(10);
  // Even steps are tips and odd ones notches, the first tip straight up at 90 degrees. The outline
  // is not convex, but its points average to the centre and each is in sight of it, so
  // Painter::fill() can fan it.
  for (int k = 0; k < 10; ++k)
    pts.push_back(direction_of(90.0f + 36.0f * static_cast<float>(k)) * (k % 2 ? inner : outer));
  return pts;
}

}  // namespace

void panel(Painter& p, Vec2 size, float) {
  const float w = size.x * 0.5f, h = size.y * 0.5f, s = std::min(size.x, size.y);
  // Corners and edges grow with the shorter side up to a cap: at a side of 1 they are 0.15 and
  // 0.03, at 3 they stay at 0.35 and 0.07.
  const float r = std::min(0.35f, s * 0.15f), e = std::min(0.07f, s * 0.03f);
  p.rounded_rect({-w + e, -h}, {w - e, h - e * 2}, r, with_alpha(kInk, 0.3f));
  p.rounded_rect({-w, -h + e * 1.5f}, {w, h}, r,
                 Paint::vertical(-h, rgb(0xf5ddb0), h, rgb(0xfff7e6)));
  // The outer edge, centred on the border, covers 0.5 e inwards and the inner line starts at 1.9
  // e, so a strip of the panel shows between them.
  const float inset = e * 2.2f;
  p.rounded_outline({-w + inset, -h + e * 1.5f + inset}, {w - inset, h - inset}, r * 0.7f, e * 0.6f,
                    rgb(0xe3c28a));
  p.rounded_outline({-w, -h + e * 1.5f}, {w, h}, r, e, kInk);
}

void button(Painter& p, Vec2 size, float) {
  const float w = size.x * 0.5f, h = size.y * 0.5f, s = std::min(size.x, size.y);
  const float r = s * 0.4f, drop = s * 0.09f, e = std::min(0.06f, s * 0.05f);
  p.rounded_rect({-w, -h}, {w, h - drop}, r, shade(kGreen, 0.55f));
  p.rounded_rect({-w, -h + drop}, {w, h}, r,
                 Paint::vertical(-h + drop, shade(kGreen, 0.85f), h, shade(kGreen, 1.25f)));
  p.rounded_rect({-w + r * 0.6f, h - s * 0.32f}, {w - r * 0.6f, h - s * 0.1f}, s * 0.1f,
                 with_alpha(kWhite, 0.25f));
  p.rounded_outline({-w, -h}, {w, h}, r, e, kInk);
}

void button_play(Painter& p, Vec2, float) {
  round_button(p, kGreen);
  icon(p, [&](Color c, Vec2 o) {
    p.fill(moved({{-0.11f, 0.2f}, {-0.11f, -0.2f}, {0.22f, 0}}, o), c);
  });
}

void button_ball(Painter& p, Vec2, float) {
  round_button(p, kBlue);
  icon(p, [&](Color c, Vec2 o) { p.circle(o, 0.21f, c); });
  // Drawn outside icon(), in the button's colour, so the seams look cut out of the white disc and
  // cast no shadow. The arcs end about 0.2 from the centre, just inside the disc's 0.21.
  p.stroke(arc_points({-0.3f, 0}, 0.26f, -40, 40, 10), 0.035f, kBlue, false);
  p.stroke(arc_points({0.3f, 0}, 0.26f, 140, 220, 10), 0.035f, kBlue, false);
}

void button_sound_on(Painter& p, Vec2, float) {
  round_button(p, kBlue);
  icon(p, [&](Color c, Vec2 o) {
    speaker(p, c, o);
    p.stroke(moved(arc_points({0.03f, 0}, 0.1f, -50, 50, 10), o), 0.045f, c, false);
    p.stroke(moved(arc_points({0.03f, 0}, 0.19f, -50, 50, 12), o), 0.045f, c, false);
  });
}

void button_sound_off(Painter& p, Vec2, float) {
  round_button(p, rgb(0x8d95a5));
  icon(p, [&](Color c, Vec2 o) {
    speaker(p, c, o);
    p.line(Vec2{0.08f, -0.09f} + o, Vec2{0.24f, 0.09f} + o, 0.05f, c);
    p.line(Vec2{0.08f, 0.09f} + o, Vec2{0.24f, -0.09f} + o, 0.05f, c);
  });
}

void button_back(Painter& p, Vec2, float) {
  round_button(p, kOrange);
  icon(p, [&](Color c, Vec2 o) { arrow(p, c, o, 1); });
}

void button_menu(Painter& p, Vec2, float) {
  round_button(p, kOrange);
  icon(p, [&](Color c, Vec2 o) {
    for (float y : {0.12f, 0.0f, -0.12f})
      p.rounded_rect(Vec2{-0.19f, y - 0.035f} + o, Vec2{0.19f, y + 0.035f} + o, 0.03f, c);
  });
}

// The level map: a grid of four tiles.
void button_map(Painter& p, Vec2, float) {
  round_button(p, kOrange);
  icon(p, [&](Color c, Vec2 o) {
    for (float x : {-0.1f, 0.1f})
      for (float y : {-0.1f, 0.1f})
        p.rounded_rect(Vec2{x - 0.075f, y - 0.075f} + o, Vec2{x + 0.075f, y + 0.075f} + o, 0.03f,
                       c);
  });
}

void button_retry(Painter& p, Vec2, float) {
  round_button(p, rgb(0xf7b32b));
  icon(p, [&](Color c, Vec2 o) {
    // Sweeps 270 of the 360 degrees and leaves the gap at the upper right.
    p.stroke(moved(arc_points({0, 0}, 0.17f, 80, 350, 24), o), 0.07f, c, false);
    p.fill(moved({{0.02f, 0.27f}, {0.02f, 0.07f}, {-0.12f, 0.17f}}, o), c);
  });
}

void button_next(Painter& p, Vec2, float) {
  round_button(p, kGreen);
  icon(p, [&](Color c, Vec2 o) { arrow(p, c, o, -1); });
}

void button_advert(Painter& p, Vec2, float) {
  round_button(p, rgb(0x9b59d0));
  icon(p, [&](Color c, Vec2 o) {
    p.rounded_outline(Vec2{-0.22f, -0.15f} + o, Vec2{0.22f, 0.14f} + o, 0.05f, 0.05f, c);
    p.fill(moved({{-0.06f, 0.07f}, {-0.06f, -0.09f}, {0.09f, -0.01f}}, o), c);
    // Starts within the thickness of the frame's top edge (0.115 to 0.165), so the two join.
    p.line(Vec2{-0.08f, 0.15f} + o, Vec2{-0.13f, 0.24f} + o, 0.035f, c);
    p.line(Vec2{0.08f, 0.15f} + o, Vec2{0.13f, 0.24f} + o, 0.035f, c);
  });
}

void button_close(Painter& p, Vec2, float) {
  round_button(p, rgb(0xe74c3c));
  icon(p, [&](Color c, Vec2 o) {
    p.line(Vec2{-0.15f, -0.15f} + o, Vec2{0.15f, 0.15f} + o, 0.08f, c);
    p.line(Vec2{-0.15f, 0.15f} + o, Vec2{0.15f, -0.15f} + o, 0.08f, c);
  });
}

// The on-screen controls are see-through so that they never hide the level.
void button_jump(Painter& p, Vec2, float) {
  p.circle({0, 0}, 0.48f, rgb(0xffffff, 0.22f));
  p.ring({0, 0}, 0.46f, 0.04f, rgb(0xffffff, 0.75f));
  chevron(p, with_alpha(kInk, 0.3f), {0, 0.02f}, 1);
  chevron(p, rgb(0xffffff, 0.95f), {0, 0.05f}, 1);
  chevron(p, rgb(0xffffff, 0.55f), {0, -0.1f}, 1);
}

void button_down(Painter& p, Vec2, float) {
  p.circle({0, 0}, 0.48f, rgb(0xffffff, 0.22f));
  p.ring({0, 0}, 0.46f, 0.04f, rgb(0xffffff, 0.75f));
  // The shadow stays 0.03 below the chevron here as in button_jump(); only the chevrons themselves
  // are mirrored.
  chevron(p, with_alpha(kInk, 0.3f), {0, -0.08f}, -1);
  chevron(p, rgb(0xffffff, 0.95f), {0, -0.05f}, -1);
  chevron(p, rgb(0xffffff, 0.55f), {0, 0.1f}, -1);
}

void stick_base(Painter& p, Vec2, float) {
  p.circle({0, 0}, 0.49f, Paint::radial({0, 0}, 0.49f, rgb(0xffffff, 0.08f), rgb(0xffffff, 0.25f)));
  p.ring({0, 0}, 0.47f, 0.035f, rgb(0xffffff, 0.7f));
  p.ring({0, 0}, 0.3f, 0.015f, rgb(0xffffff, 0.3f));
  for (int k = 0; k < 4; ++k) {
    const float a = 90.0f * static_cast<float>(k);
    // For k = 0 the tip is at (0.42, 0) and the base corners at (0.36, 0.05) and (0.36, -0.05),
    // between the two rings.
    p.triangle(direction_of(a) * 0.42f, direction_of(a) * 0.36f + direction_of(a + 90) * 0.05f,
               direction_of(a) * 0.36f - direction_of(a + 90) * 0.05f, rgb(0xffffff, 0.6f));
  }
}

void stick_knob(Painter& p, Vec2, float) {
  p.circle({0, -0.03f}, 0.47f, with_alpha(kInk, 0.25f));
  p.circle({0, 0}, 0.46f,
           Paint::radial({-0.12f, 0.15f}, 0.6f, rgb(0xffffff, 0.95f), rgb(0xd6dbe6, 0.9f)));
  p.ring({0, 0}, 0.45f, 0.035f, with_alpha(kInk, 0.35f));
  p.ring({0, 0}, 0.28f, 0.02f, with_alpha(kInk, 0.12f));
}

void level_open(Painter& p, Vec2, float) {
  tile(p, rgb(0xf7b531));
}

void level_locked(Painter& p, Vec2, float) {
  tile(p, rgb(0x8690a6));
  padlock(p, {0, 0.02f}, 0.8f);
}

void lock(Painter& p, Vec2, float) {
  padlock(p, {0, 0.06f}, 1.3f);
}

void selected(Painter& p, Vec2, float) {
  p.circle({0, 0}, 0.46f, Paint::vertical(-0.46f, rgb(0x1fa35a), 0.46f, rgb(0x4fe08a)));
  p.ring({0, 0}, 0.46f, kEdge, kInk);
  p.stroke(std::vector<Vec2>{{-0.2f, 0.0f}, {-0.05f, -0.15f}, {0.22f, 0.15f}}, 0.1f, kWhite, false);
}

// The ring around the button that keys and pads act on: yellow on a dark edge, so that it
// shows on light panels and dark skies alike.
void focus(Painter& p, Vec2 size, float) {
  const float w = size.x * 0.5f, h = size.y * 0.5f, s = std::min(size.x, size.y);
  p.rounded_outline({-w, -h}, {w, h}, s * 0.3f, s * 0.075f, kInk);
  // Same path, narrower line: 0.015 s of the dark one stays visible on each side. In the other
  // order the dark line would cover the yellow.
  p.rounded_outline({-w, -h}, {w, h}, s * 0.3f, s * 0.045f, rgb(0xffe66d));
}

void star(Painter& p, Vec2, float) {
  const auto pts = star_shape(0.5f, 0.22f);
  p.outlined(pts, Paint::vertical(-0.5f, rgb(0xf0a500), 0.5f, rgb(0xffe066)), kEdge, kInk);
  p.fill(star_shape(0.28f, 0.12f), with_alpha(kWhite, 0.25f));
}

void rect(Painter& p, Vec2 size, float) {
  const float w = size.x * 0.5f, h = size.y * 0.5f;
  // White, so that the painter's tint alone decides the colour.
  p.fill(std::vector<Vec2>{{-w, -h}, {w, -h}, {w, h}, {-w, h}}, kWhite);
}

void rounded_rect(Painter& p, Vec2 size, float) {
  const float w = size.x * 0.5f, h = size.y * 0.5f;
  p.rounded_rect({-w, -h}, {w, h}, std::min(size.x, size.y) * 0.2f, kWhite);
}

void circle(Painter& p, Vec2, float) {
  p.circle({0, 0}, 0.5f, kWhite);
}

}  // namespace kb::art
