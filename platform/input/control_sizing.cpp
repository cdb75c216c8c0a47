/*
 * Works out where on-screen controls and buttons are drawn and where a press on them counts. A
 * control's laid-out rectangle is first grown and moved clear of the screen edges by drawn(); that
 * result is what hit_area() widens into a touch area and what distance() measures from.
 * separate_areas() then takes two drawn shapes with their touch areas and trims the areas in place
 * where they overlap. Nothing is stored between calls: the results depend on the arguments and the
 * sizing fields.
 */
#include "platform/input/control_sizing.hpp"

#include <algorithm>
#include <cmath>

#include "platform/input/stick.hpp"

namespace kb {

bool ControlSizing::is_control(const GameObject& object) const {
  return object.get<OnScreenStick>() ||
         (object.get<Button>() && (object.name() == "Jump" || object.name() == "Down"));
}

namespace {

// Moves a span [at, at + size) inside [low, high) where it fits, the low edge first.
float clamp_span(float at, float size, float low, float high) {
  // The low edge wins when the span is too long. In 0..100, a span of 30 at 90 moves to 70, while
  // one of 120 gets min(90, -20) and then starts at 0, overhanging the high end.
  return std::max(low, std::min(at, high - size));
}

}  // namespace

ScreenRect ControlSizing::drawn(const GameObject& object, ScreenRect laid_out,
                                const Screen& screen) const {
  if (!is_control(object)) return laid_out;
  // One factor for both sides keeps the proportions, and the shorter side decides it: 50 x 100
  // with min_px 80 grows by 1.6 to 80 x 160. The outer max never lets a control shrink; the inner
  // one avoids dividing by zero.
  const float grow =
      std::max(1.0f, min_px / std::max(1.0f, std::min(laid_out.width, laid_out.height)));
  ScreenRect r = centred(laid_out, laid_out.width * grow, laid_out.height * grow);
  // A negative growth pulls all four edges of the safe area inwards.
  const ScreenRect safe = grown(screen.safe(), -edge_gap * screen.scale());
  r.x = clamp_span(r.x, r.width, safe.x, safe.x + safe.width);
  r.y = clamp_span(r.y, r.height, safe.y, safe.y + safe.height);
  return r;
}

float ControlSizing::distance(const GameObject& object, ScreenRect r, float x, float y) const {
  const float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
  // The circle's diameter is the shorter side, so the ends of an oblong control count as outside
  // it.
  if (is_control(object))
    return std::max(0.0f, std::hypot(x - cx, y - cy) - std::min(r.width, r.height) / 2);
  // How far the point lies past the edge on each axis, 0 between the edges; off a corner both
  // count, so 3 and 4 give 5.
  const float dx = std::max(0.0f, std::abs(x - cx) - r.width / 2);
  const float dy = std::max(0.0f, std::abs(y - cy) - r.height / 2);
  return std::hypot(dx, dy);
}

ScreenRect ControlSizing::hit_area(const GameObject& object, ScreenRect drawn_rect) const {
  // The margin is a share of the shorter side, the same on all sides: a 100 x 40 button at 0.1
  // becomes 108 x 48.
  const float margin = is_control(object) ? hit_margin : button_margin;
  return at_least_target(grown(drawn_rect, std::min(drawn_rect.width, drawn_rect.height) * margin));
}

ScreenRect ControlSizing::at_least_target(ScreenRect r) const {
  return centred(r, std::max(r.width, min_target_px), std::max(r.height, min_target_px));
}

namespace {

bool overlap(const ScreenRect& a, const ScreenRect& b) {
  // Strict comparisons: areas that only share an edge, as after a cut, do not overlap.
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The span [low, high) of a rectangle along one axis, to cut.
struct Span {
  // References, so that cutting a span changes the caller's rectangle.
  float& at;
  float& size;
};

// Cuts the first span's high end and the second's low end at `mid`.
void cut(Span first, Span second, float mid) {
  first.size = std::min(first.at + first.size, mid) - first.at;
  // The start is worked out before either field changes, so the far end stays put: 40..100 cut at
  // 50 becomes 50..100.
  const float from = std::max(second.at, mid);
  second.size -= from - second.at;
  second.at = from;
}

}  // namespace

void separate_areas(ScreenRect da, ScreenRect& a, ScreenRect db, ScreenRect& b) {
  if (!overlap(a, b)) return;
  // Positive when the drawn shapes stand apart on this axis, negative by the depth they share when
  // they do not.
  const float gap_x = std::max(db.x - (da.x + da.width), da.x - (db.x + db.width));
  const float gap_y = std::max(db.y - (da.y + da.height), da.y - (db.y + db.height));
  if (gap_x < 0 && gap_y < 0) return;  // drawn over each other: the nearer shape decides
  // Here gap_x is at least 0, so the midpoint lies between the drawn shapes: 0..40 and 60..100 are
  // cut at 50.
  if (gap_x >= gap_y) {
    const bool a_first = da.x < db.x;
    const float mid = a_first ? (da.x + da.width + db.x) / 2 : (db.x + db.width + da.x) / 2;
    Span sa{a.x, a.width}, sb{b.x, b.width};
    a_first ? cut(sa, sb, mid) : cut(sb, sa, mid);
  } else {
    const bool a_first = da.y < db.y;
    const float mid = a_first ? (da.y + da.height + db.y) / 2 : (db.y + db.height + da.y) / 2;
    Span sa{a.y, a.height}, sb{b.y, b.height};
    a_first ? cut(sa, sb, mid) : cut(sb, sa, mid);
  }
}

ScreenRect grown(ScreenRect r, float by) {
  return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

ScreenRect centred(ScreenRect r, float width, float height) {
  return {r.x + (r.width - width) / 2, r.y + (r.height - height) / 2, width, height};
}

}  // namespace kb
