#pragma once

#include <SDL.h>

#include <optional>

#include "app/camera.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/ui.hpp"

namespace kb {

// The 16:9 part of an output of this size, centred, with bars on the longer side: the same
// fit as the screen canvases' 1280x720 reference.
ScreenRect letterbox(float width, float height);

// The world as the active camera shows it in the letterboxed viewport: orthographic, the
// camera's position at the centre, its half-height from the centre to the top edge.
struct WorldView {
  ScreenRect viewport;
  Vec2 camera;
  float pixels_per_unit = 1;

  SDL_FPoint to_screen(Vec2 world) const;
  Vec2 to_world(float x, float y) const;
};

// The first active camera of the scene, in scene order; null without one.
const class Camera* active_camera(const Scene& scene);
std::optional<WorldView> world_view(const Scene& scene, float width, float height);

// Whether the object is laid out by a screen canvas rather than placed in the world.
bool under_canvas(const GameObject& object);

// Where the close button of a full-screen advert sits, and its countdown before it.
ScreenRect advert_close_rect(const ScreenRect& viewport);

}  // namespace kb
