// Screen layout: the reference screen, the safe area and placed rectangles.
#include <algorithm>

#include "platform/ui/ui.hpp"

namespace kb {

// The smaller ratio wins, so neither side of the reference overflows: a 2560x1080 window gives
// min(2, 1.5) = 1.5, and its width then counts as about 1707 reference pixels.
float Screen::scale() const {
  return std::min(width / ScreenCanvas::kReferenceWidth, height / ScreenCanvas::kReferenceHeight);
}

// Insets larger than the window give a width or height of 0, not a negative one.
ScreenRect Screen::safe() const {
  return {inset_left, inset_top, std::max(0.0f, width - inset_left - inset_right),
          std::max(0.0f, height - inset_top - inset_bottom)};
}

namespace {

// A rectangle on the reference screen: origin at the bottom left, y up.
struct RefRect {
  float x = 0;
  float y = 0;
  float width = ScreenCanvas::kReferenceWidth;
  float height = ScreenCanvas::kReferenceHeight;
};

// The anchor and offset place the rectangle's centre, and only the size takes the local scale. In
// a frame 1280 wide at x 0, size 100 with stretch 0.5 gives w = 740; anchor 0.5 puts the centre at
// 640 and the left edge at 270.
RefRect place(const RectPlacement& p, const Transform& t, const RefRect& frame) {
  const float w = (p.size.x + p.stretch.x * frame.width) * t.local_scale().x;
  const float h = (p.size.y + p.stretch.y * frame.height) * t.local_scale().y;
  const float cx = frame.x + p.anchor.x * frame.width + p.offset.x;
  const float cy = frame.y + p.anchor.y * frame.height + p.offset.y;
  return {cx - w / 2, cy - h / 2, w, h};
}

// A window rectangle (y down) in reference pixels (y up).
RefRect to_reference(const ScreenRect& r, const Screen& screen) {
  const float s = screen.scale();
  // The window's lower edge becomes y. At 1920x1080 (scale 1.5) a rectangle at y 0, 150 high,
  // lands at (1080 - 0 - 150) / 1.5 = 620, and its top at 720.
  return {r.x / s, (screen.height - r.y - r.height) / s, r.width / s, r.height / s};
}

// Climbs to the nearest canvas, then places each level on the way back down. A canvas ends the
// climb even when it has a parent of its own.
std::optional<RefRect> reference_rect(const GameObject& object, const Screen& screen) {
  if (object.get<ScreenCanvas>()) return to_reference({0, 0, screen.width, screen.height}, screen);
  if (!object.parent()) return std::nullopt;
  std::optional<RefRect> frame = reference_rect(*object.parent(), screen);
  if (!frame) return std::nullopt;
  const auto* p = object.get<RectPlacement>();
  // An unplaced child of the canvas hands on the whole window, so its own children are not kept to
  // the safe area.
  if (!p) return frame;
  const bool stretches = p->stretch.x != 0 || p->stretch.y != 0;
  if (object.parent()->get<ScreenCanvas>() && !stretches)
    frame = to_reference(screen.safe(), screen);
  return place(*p, object.transform(), *frame);
}

// An inactive object cuts off its whole branch. Nested canvases are left out because
// screen_elements starts a walk at each active canvas; entering them here would list their
// elements twice.
void collect(GameObject& object, std::vector<GameObject*>& out) {
  if (!object.active_in_scene()) return;
  out.push_back(&object);
  for (GameObject* child : object.children())
    if (!child->get<ScreenCanvas>()) collect(*child, out);
}

}  // namespace

std::optional<ScreenRect> screen_rect(const GameObject& object, const Screen& screen) {
  const std::optional<RefRect> r = reference_rect(object, screen);
  if (!r) return std::nullopt;
  const float s = screen.scale();
  return ScreenRect{r->x * s, screen.height - (r->y + r->height) * s, r->width * s, r->height * s};
}

std::vector<GameObject*> screen_elements(const Scene& scene) {
  std::vector<GameObject*> canvases = scene.active_objects_with<ScreenCanvas>();
  // The sort must be stable: canvases of equal order keep the scene's order.
  std::stable_sort(canvases.begin(), canvases.end(), [](GameObject* a, GameObject* b) {
    return a->get<ScreenCanvas>()->order < b->get<ScreenCanvas>()->order;
  });
  std::vector<GameObject*> out;
  for (GameObject* canvas : canvases) collect(*canvas, out);
  return out;
}

Button* hit_test(const Scene& scene, float x, float y, const Screen& screen) {
  const std::vector<GameObject*> elements = screen_elements(scene);
  // Goes from the last drawn to the first, so the top-most button wins. Elements without a Button
  // are passed over and do not block the point.
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    Button* button = (*it)->get<Button>();
    if (!button) continue;
    const std::optional<ScreenRect> r = screen_rect(**it, screen);
    if (r && r->contains(x, y)) return button;
  }
  return nullptr;
}

}  // namespace kb
