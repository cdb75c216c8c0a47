// The eight ball skins. Each reads at a glance, even small and rolling: four faces (man,
// woman, kid, old man) and four objects (beach ball, shield, globe, saw blade).
#include <cmath>

#include "app/art/drawings.hpp"

namespace kb::art {

namespace {

// Paints eight round characters and objects in a unit box centred on the origin, with y pointing
// up. Every drawing layers back to front, so a later call covers an earlier one and the order of
// calls matters. Seven of them end with ball_finish, which lays the shading and outline over the
// features; ball_blade makes its own outline because its teeth stand outside its disc. The size
// and time arguments are ignored, so these pictures never change by themselves.
const Color kBlush = rgb(0xff7a8a, 0.35f);

// A cap of hair (or a hat) over the top of the head: the circle above a wavy hairline.
void hair_cap(Painter& p, float from_deg, float to_deg, std::initializer_list<Vec2> hairline,
              Color colour) {
  // The arc runs from the right over the top to the left, so the hairline must be listed from left
  // to right to close the shape without crossing itself.
  std::vector<Vec2> pts = arc_points({0, 0}, 0.5f, from_deg, to_deg, 24);
  pts.insert(pts.end(), hairline.begin(), hairline.end());
  // Hairline ends may be given roughly: the kid's (-0.49, 0.12) lies about 0.504 from the centre,
  // just outside the 0.5 disc, and is held to it here.
  clamp_to_circle(pts, {0, 0}, 0.5f);
  p.outlined(pts, Paint::vertical(0, shade(colour, 0.85f), 0.5f, shade(colour, 1.1f)), 0.03f, kInk);
}

void cheeks(Painter& p, float y) {
  p.circle({-0.3f, y}, 0.075f, kBlush);
  p.circle({0.3f, y}, 0.075f, kBlush);
}

}  // namespace

void ball_man(Painter& p, Vec2, float) {
  ball_disc(p, kSkin);
  hair_cap(p, 8, 172,
           {{-0.44f, 0.16f},
            {-0.3f, 0.24f},
            {-0.12f, 0.26f},
            {0.02f, 0.2f},
            {0.2f, 0.27f},
            {0.38f, 0.22f},
            {0.46f, 0.12f}},
           rgb(0x6b3e23));
  const Color brow = rgb(0x4a2a16);
  p.line({-0.27f, 0.14f}, {-0.08f, 0.16f}, 0.05f, brow);
  p.line({0.08f, 0.16f}, {0.27f, 0.14f}, 0.05f, brow);
  eye(p, {-0.16f, 0.03f}, 0.085f);
  eye(p, {0.16f, 0.03f}, 0.085f);
  p.ellipse({0, -0.08f}, 0.055f, 0.045f, 0, shade(kSkin, 0.85f));
  cheeks(p, -0.1f);
  smile(p, {0, -0.08f}, 0.18f, 0.04f);
  ball_finish(p);
}

// The whole disc is hair and the face is an ellipse laid on it. The face ends at y = -0.44, which
// leaves hair showing below the chin, and hair_cap then covers its top edge.
void ball_woman(Painter& p, Vec2, float) {
  const Color hair = rgb(0xf2b84b);
  ball_disc(p, hair);
  const auto face = ellipse_points({0, -0.08f}, 0.35f, 0.36f, 0, 40);
  p.fill(face, Paint::radial({-0.1f, 0}, 0.5f, kSkin, shade(kSkin, 0.9f)));
  hair_cap(p, -10, 190,
           {{-0.48f, -0.05f},
            {-0.36f, 0.08f},
            {-0.2f, 0.18f},
            {0.05f, 0.2f},
            {0.3f, 0.12f},
            {0.42f, 0.02f},
            {0.49f, -0.1f}},
           hair);
  for (float sx : {-1.0f, 1.0f}) {
    const Vec2 at{0.15f * sx, -0.04f};
    eye(p, at, 0.08f);
    for (int k = 0; k < 3; ++k) {
      const float a = 60.0f + 25.0f * static_cast<float>(k);
      // Using 180 - a flips the sign of the cosine, so the right eye's lashes mirror the left's:
      // at k = 0, d.x is 0.5 on the left and -0.5 on the right.
      const Vec2 d = direction_of(sx > 0 ? 180 - a : a);
      const Vec2 root = at + Vec2{d.x * 0.065f, 0.07f};
      p.line(root, root + Vec2{-d.x * 0.05f, 0.045f}, 0.022f, kInk);
    }
  }
  cheeks(p, -0.16f);
  p.ellipse({0, -0.25f}, 0.085f, 0.045f, 0, rgb(0xe0344f));
  p.line({-0.07f, -0.25f}, {0.07f, -0.25f}, 0.018f, rgb(0x9e1b33));
  // A bow on the hair, pink.
  const Color bow = rgb(0xff5fa2);
  // The bow is not clamped: its outer corner at (0.38, 0.44) is about 0.58 from the centre, past
  // the disc but still inside the unit box.
  const Vec2 knot{0.24f, 0.36f};
  p.outlined(std::vector<Vec2>{knot, knot + Vec2{-0.14f, 0.08f}, knot + Vec2{-0.13f, -0.08f}}, bow,
             0.025f, kInk);
  p.outlined(std::vector<Vec2>{knot, knot + Vec2{0.13f, -0.08f}, knot + Vec2{0.14f, 0.08f}}, bow,
             0.025f, kInk);
  p.circle(knot, 0.04f, shade(bow, 0.8f));
  ball_finish(p);
}

void ball_kid(Painter& p, Vec2, float) {
  const Color skin = rgb(0xffd9b5);
  ball_disc(p, skin);
  const Color cap = rgb(0xe8383d);
  // The two-point hairline makes a straight lower edge, which turns the hair shape into a cap.
  hair_cap(p, 12, 168, {{-0.49f, 0.12f}, {0.49f, 0.12f}}, cap);
  auto visor = ellipse_points({0.2f, 0.12f}, 0.3f, 0.065f, -4, 32);
  // The visor's ellipse reaches x = 0.5 at about y = 0.12, which is outside the disc, so it is
  // clamped before it is outlined.
  clamp_to_circle(visor, {0, 0}, 0.5f);
  p.outlined(visor, shade(cap, 0.75f), 0.025f, kInk);
  p.circle({0, 0.32f}, 0.07f, kWhite);
  p.circle({0, 0.5f - 0.04f}, 0.035f, shade(cap, 0.7f));
  eye(p, {-0.16f, -0.02f}, 0.11f, {0.025f, -0.02f});
  eye(p, {0.16f, -0.02f}, 0.11f, {0.025f, -0.02f});
  const Color freckle = rgb(0xc27c4e);
  for (float sx : {-1.0f, 1.0f})
    for (Vec2 d : {Vec2{0.28f, -0.12f}, Vec2{0.34f, -0.16f}, Vec2{0.3f, -0.2f}})
      p.circle({d.x * sx, d.y}, 0.017f, freckle);
  // A wide open grin with teeth and a tongue.
  std::vector<Vec2> mouth = arc_points({0, -0.17f}, 0.15f, 180, 360, 20);
  // The half circle closes along its flat top at y = -0.17, where the teeth hang; the tongue's
  // lowest point, -0.305, stays above the mouth's at -0.32.
  p.outlined(mouth, rgb(0x8a1e2d), 0.03f, kInk);
  p.ellipse({0, -0.27f}, 0.07f, 0.035f, 0, rgb(0xff7b8e));
  p.rounded_rect({-0.1f, -0.2f}, {0.1f, -0.17f}, 0.01f, kWhite);
  ball_finish(p);
}

void ball_oldman(Painter& p, Vec2, float) {
  const Color skin = rgb(0xefbf9d);
  ball_disc(p, skin);
  const Color grey = rgb(0xeceef4);
  for (float sx : {-1.0f, 1.0f}) {
    for (Vec2 c : {Vec2{0.4f, 0.14f}, Vec2{0.42f, 0.0f}, Vec2{0.36f, 0.24f}})
      p.outlined(circle_points({c.x * sx, c.y}, 0.09f, 20), grey, 0.02f, shade(kInk, 1.6f));
  }
  p.ellipse({-0.08f, 0.36f}, 0.14f, 0.06f, 15, with_alpha(kWhite, 0.55f));
  const Color line_colour = shade(skin, 0.7f);
  p.stroke(arc_points({0, -0.05f}, 0.36f, 70, 110, 8), 0.018f, line_colour, false);
  p.stroke(arc_points({0, -0.1f}, 0.36f, 75, 105, 8), 0.018f, line_colour, false);
  p.line({-0.26f, 0.17f}, {-0.08f, 0.15f}, 0.05f, grey);
  p.line({0.08f, 0.15f}, {0.26f, 0.17f}, 0.05f, grey);
  eye(p, {-0.16f, 0.04f}, 0.055f);
  eye(p, {0.16f, 0.04f}, 0.055f);
  // The rims end exactly where the bridge below begins: 0.16 - 0.105 = 0.055.
  p.ring({-0.16f, 0.04f}, 0.105f, 0.03f, kInk);
  p.ring({0.16f, 0.04f}, 0.105f, 0.03f, kInk);
  p.line({-0.055f, 0.06f}, {0.055f, 0.06f}, 0.025f, kInk);
  p.ellipse({0, -0.07f}, 0.07f, 0.065f, 0, shade(skin, 0.85f));
  for (float sx : {-1.0f, 1.0f})
    p.outlined(ellipse_points({0.1f * sx, -0.17f}, 0.13f, 0.055f, -14 * sx, 24), grey, 0.022f,
               kInk);
  p.line({-0.06f, -0.27f}, {0.06f, -0.27f}, 0.025f, rgb(0x8a3b3b));
  ball_finish(p);
}

void ball_beach(Painter& p, Vec2, float) {
  const Color stripes[] = {rgb(0xe8383d), kWhite, rgb(0x2f7de1), kWhite, rgb(0xf9c80e), kWhite};
  const Vec2 pole{0.08f, 0.12f};
  for (int k = 0; k < 6; ++k) {
    // Wedge 0 covers 15 to 75 degrees and wedge 5 covers 315 to 375, back at the start, so the six
    // fill the disc and no ball_disc is needed beneath. The off-centre pole makes the ball look
    // tilted.
    const float a0 = 60.0f * static_cast<float>(k) + 15, a1 = a0 + 60;
    std::vector<Vec2> wedge{pole};
    const auto rim = arc_points({0, 0}, 0.5f, a0, a1, 12);
    wedge.insert(wedge.end(), rim.begin(), rim.end());
    p.fill(wedge, stripes[k]);
    // Each wedge draws the seam on its starting side alone, which gives six seams and not twelve.
    p.line(pole, rim.front(), 0.015f, with_alpha(kInk, 0.35f));
  }
  p.outlined(circle_points(pole, 0.085f, 20), kWhite, 0.02f, with_alpha(kInk, 0.6f));
  ball_finish(p);
}

void ball_shield(Painter& p, Vec2, float) {
  ball_disc(p, rgb(0xa3adbf));
  const Color gold = rgb(0xf2b632);
  p.ring({0, 0}, 0.43f, 0.07f, gold);
  // Ten studs, 36 degrees apart from 18 to 342, sit on the centre line of the gold ring because
  // both use the radius 0.43.
  for (int k = 0; k < 10; ++k)
    p.circle(direction_of(36.0f * static_cast<float>(k) + 18) * 0.43f, 0.022f, shade(gold, 0.6f));
  const std::vector<Vec2> crest{{-0.21f, 0.23f}, {0.21f, 0.23f},   {0.22f, 0.02f}, {0.14f, -0.14f},
                                {0, -0.27f},     {-0.14f, -0.14f}, {-0.22f, 0.02f}};
  p.fill(crest, Paint::vertical(-0.27f, rgb(0xa8202c), 0.23f, rgb(0xe0404c)));
  p.stroke(crest, 0.045f, gold);
  p.line({0, 0.2f}, {0, -0.22f}, 0.05f, gold);
  p.line({-0.19f, 0.07f}, {0.19f, 0.07f}, 0.05f, gold);
  ball_finish(p);
}

void ball_world(Painter& p, Vec2, float) {
  ball_disc(p, rgb(0x2f8fe0));
  const Color land = rgb(0x52bf4c);
  struct Blob {
    Vec2 at;
    float r, phase;
  };
  for (const Blob& b : {Blob{{-0.2f, 0.16f}, 0.2f, 0.3f}, Blob{{0.22f, -0.12f}, 0.17f, 1.9f},
                        Blob{{-0.12f, -0.32f}, 0.12f, 3.1f}, Blob{{0.3f, 0.3f}, 0.09f, 0.8f}}) {
    std::vector<Vec2> pts;
    for (int k = 0; k < 36; ++k) {
      const float t = static_cast<float>(k) * 10.0f;
      const float a = t * kDegToRad;
      // The two sines keep the radius between 0.66 and 1.34 times b.r, and the phase gives each
      // land its own outline. The sines need radians (a), while direction_of takes degrees (t).
      const float r = b.r * (1 + 0.22f * std::sin(3 * a + b.phase) + 0.12f * std::sin(5 * a));
      pts.push_back(b.at + direction_of(t) * r);
    }
    // The first land can reach about 0.256 + 0.268 = 0.524 from the centre, so without the clamp
    // it could spill over the rim.
    clamp_to_circle(pts, {0, 0}, 0.49f);
    p.outlined(pts, Paint::vertical(-0.3f, shade(land, 0.85f), 0.3f, land), 0.02f, rgb(0x2e7d32));
  }
  // Closing the arc by its chord leaves a slice of ice above about y = 0.44.
  auto cap = arc_points({0, 0}, 0.5f, 62, 118, 12);
  p.fill(cap, with_alpha(kWhite, 0.9f));
  for (Vec2 c : {Vec2{-0.02f, 0.0f}, Vec2{0.1f, 0.22f}})
    p.ellipse(c, 0.16f, 0.035f, 8, with_alpha(kWhite, 0.55f));
  ball_finish(p);
}

void ball_blade(Painter& p, Vec2, float) {
  const Color steel = rgb(0xdde3ea);
  for (int k = 0; k < 8; ++k) {
    const float a = 45.0f * static_cast<float>(k);
    // The tip is 22 degrees ahead of the tooth's middle but the root ends at 16, so every tooth
    // hooks the same way round. The roots at 0.34 are hidden by the 0.37 disc drawn next.
    const std::vector<Vec2> tooth{direction_of(a - 16) * 0.34f, direction_of(a + 22) * 0.5f,
                                  direction_of(a + 16) * 0.34f};
    p.outlined(tooth, Paint::linear({0, 0.5f}, steel, {0, -0.5f}, rgb(0x8a96a6)), 0.028f, kInk);
  }
  p.circle({0, 0}, 0.37f, Paint::radial({-0.1f, 0.12f}, 0.5f, rgb(0x4b5262), rgb(0x262a33)));
  p.ring({0, 0}, 0.3f, 0.02f, with_alpha(steel, 0.35f));
  const Color glow = rgb(0xff3b30);
  p.ellipse({-0.12f, 0.05f}, 0.09f, 0.035f, -22, glow);
  p.ellipse({0.12f, 0.05f}, 0.09f, 0.035f, 22, glow);
  p.circle({0, -0.13f}, 0.05f, Paint::radial({0, -0.13f}, 0.05f, rgb(0xffd0c0), glow));
  gloss(p, {0, 0}, 0.37f);
  // A ring's radius is its centre line, so half the width is taken off to put the outer edge at
  // 0.37.
  p.ring({0, 0}, 0.37f - kEdge * 0.5f, kEdge, kInk);
}

}  // namespace kb::art
