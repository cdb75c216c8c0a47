/*
 * Maps between world units and screen pixels through the first active camera found, and lays out
 * the quit question and the advert's close button from the safe area and scale.
 */
#include "app/render/view.hpp"

namespace kb {

SDL_FPoint WorldView::to_screen(Vec2 world) const {
  // World y grows upwards and screen y downwards, hence the minus; to_world undoes exactly this.
  return {viewport.x + viewport.width / 2 + (world.x - camera.x) * pixels_per_unit,
          viewport.y + viewport.height / 2 - (world.y - camera.y) * pixels_per_unit};
}

Vec2 WorldView::to_world(float x, float y) const {
  return {camera.x + (x - viewport.x - viewport.width / 2) / pixels_per_unit,
          camera.y - (y - viewport.y - viewport.height / 2) / pixels_per_unit};
}

const Camera* active_camera(const Scene& scene) {
  for (const GameObject* o : scene.active_objects())
    if (const Camera* c = o->get<Camera>()) return c;
  return nullptr;
}

std::optional<WorldView> world_view(const Scene& scene, const Screen& screen) {
  const Camera* camera = active_camera(scene);
  const float half_height = camera ? view_half_height(scene, *camera) : 0;
  // The negated test also turns away NaN. Past it the camera is not null and the division below
  // has a positive divisor.
  if (!(half_height > 0)) return std::nullopt;
  WorldView view;
  view.viewport = {0, 0, screen.width, screen.height};
  const Vec3 p = camera->object().transform().position();
  view.camera = {p.x, p.y};
  // The view's full height, 2 * half_height units, spans the scaled reference height: a half
  // height of 5 gives a tenth of it per unit.
  view.pixels_per_unit = screen.scale() * ScreenCanvas::kReferenceHeight / (2 * half_height);
  return view;
}

bool under_canvas(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent())
    if (o->get<ScreenCanvas>()) return true;
  return false;
}

QuitLayout quit_layout(const Screen& screen) {
  const ScreenRect safe = screen.safe();
  const float s = screen.scale();
  const float cx = safe.x + safe.width / 2, cy = safe.y + safe.height / 2;
  const float button = 120 * s;
  const auto at = [&](float x) {
    return ScreenRect{cx + x * s - button / 2, cy + 10 * s - button / 2, button, button};
  };
  // At scale 1 the buttons' centres lie 120 either side of the middle, leaving a gap of 120
  // between their edges.
  return {{cx - 310 * s, cy - 190 * s, 620 * s, 380 * s}, at(-120), at(120)};
}

ScreenRect advert_close_rect(const Screen& screen) {
  const ScreenRect safe = screen.safe();
  const float s = ScreenCanvas::kReferenceHeight * screen.scale() * 0.11f;
  return {safe.x + safe.width - s * 1.3f, safe.y + s * 0.3f, s, s};
}

}  // namespace kb
