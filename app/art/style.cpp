// The balls' shared strokes: discs, their finish and gloss, eyes and smiles.
#include "app/art/drawings.hpp"

namespace kb::art {

void ball_disc(Painter& p, Color base, float radius) {
  // The gradient's centre is a fixed offset up and left, while its reach of 1.5 radii grows with
  // the disc.
  p.circle({0, 0}, radius,
           Paint::radial({-0.16f, 0.2f}, radius * 1.5f, shade(base, 1.12f), shade(base, 0.8f)));
}

// Goes over whatever is already painted on the ball: the gradient starts fully clear, so the
// pattern shows through and darkens towards the rim.
void ball_finish(Painter& p, float radius) {
  p.circle(
      {0, 0}, radius,
      Paint::radial({-0.14f, 0.18f}, radius * 1.45f, with_alpha(kInk, 0), with_alpha(kInk, 0.3f)));
  gloss(p, {0, 0}, radius);
  p.ring({0, 0}, radius - kEdge * 0.5f, kEdge, kInk);
}

void gloss(Painter& p, Vec2 centre, float radius) {
  p.ellipse(centre + Vec2{-0.34f * radius, 0.5f * radius}, 0.34f * radius, 0.16f * radius, 35,
            with_alpha(kWhite, 0.45f));
  p.circle(centre + Vec2{-0.62f * radius, 0.18f * radius}, 0.06f * radius,
           with_alpha(kWhite, 0.4f));
}

// The pupil and its highlight move together by look; the white stays put, so a long look would
// push them out of it.
void eye(Painter& p, Vec2 at, float size, Vec2 look) {
  const auto white = ellipse_points(at, size * 0.8f, size, 0, p.segments_for(size));
  p.outlined(white, kWhite, size * 0.22f, kInk);
  p.circle(at + look, size * 0.5f, kInk);
  p.circle(at + look + Vec2{-size * 0.18f, size * 0.2f}, size * 0.17f, kWhite);
}

void smile(Painter& p, Vec2 at, float radius, float width) {
  const auto arc = arc_points(at, radius, 205, 335, 16);
  p.stroke(arc, width, kInk, false);
}

}  // namespace kb::art
