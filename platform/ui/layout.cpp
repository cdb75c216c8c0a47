#include <algorithm>

#include "platform/ui/ui.hpp"

namespace kb {

namespace {

// A rectangle on the reference screen: origin at the bottom left, y up.
struct RefRect {
  float x = 0;
  float y = 0;
  float width = ScreenCanvas::kReferenceWidth;
  float height = ScreenCanvas::kReferenceHeight;
};

RefRect place(const RectPlacement& p, const Transform& t, const RefRect& frame) {
  const float w = p.size.x * t.local_scale().x;
  const float h = p.size.y * t.local_scale().y;
  const float cx = frame.x + p.anchor.x * frame.width + p.offset.x;
  const float cy = frame.y + p.anchor.y * frame.height + p.offset.y;
  return {cx - w / 2, cy - h / 2, w, h};
}

std::optional<RefRect> reference_rect(const GameObject& object) {
  if (object.get<ScreenCanvas>()) return RefRect{};
  if (!object.parent()) return std::nullopt;
  std::optional<RefRect> frame = reference_rect(*object.parent());
  if (!frame) return std::nullopt;
  if (const auto* p = object.get<RectPlacement>()) return place(*p, object.transform(), *frame);
  return frame;
}

void collect(GameObject& object, std::vector<GameObject*>& out) {
  if (!object.active_in_scene()) return;
  out.push_back(&object);
  for (GameObject* child : object.children())
    if (!child->get<ScreenCanvas>()) collect(*child, out);
}

}  // namespace

std::optional<ScreenRect> screen_rect(const GameObject& object, float window_width,
                                      float window_height) {
  const std::optional<RefRect> r = reference_rect(object);
  if (!r) return std::nullopt;
  const float scale = std::min(window_width / ScreenCanvas::kReferenceWidth,
                               window_height / ScreenCanvas::kReferenceHeight);
  const float left = (window_width - ScreenCanvas::kReferenceWidth * scale) / 2;
  const float top = (window_height - ScreenCanvas::kReferenceHeight * scale) / 2;
  const float y_down = ScreenCanvas::kReferenceHeight - (r->y + r->height);
  return ScreenRect{left + r->x * scale, top + y_down * scale, r->width * scale, r->height * scale};
}

std::vector<GameObject*> screen_elements(const Scene& scene) {
  std::vector<GameObject*> canvases;
  for (const auto& o : scene.objects())
    if (o->live() && o->active_in_scene() && o->get<ScreenCanvas>()) canvases.push_back(o.get());
  std::stable_sort(canvases.begin(), canvases.end(), [](GameObject* a, GameObject* b) {
    return a->get<ScreenCanvas>()->order < b->get<ScreenCanvas>()->order;
  });
  std::vector<GameObject*> out;
  for (GameObject* canvas : canvases) collect(*canvas, out);
  return out;
}

Button* hit_test(const Scene& scene, float x, float y, float window_width, float window_height) {
  const std::vector<GameObject*> elements = screen_elements(scene);
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    Button* button = (*it)->get<Button>();
    if (!button) continue;
    const std::optional<ScreenRect> r = screen_rect(**it, window_width, window_height);
    if (r && r->contains(x, y)) return button;
  }
  return nullptr;
}

}  // namespace kb
