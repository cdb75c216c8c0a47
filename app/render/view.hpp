// The view: the active camera's world over the whole screen.
#pragma once

#include <SDL.h>

#include <optional>

#include "app/headless/camera.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/ui.hpp"

namespace kb {

// The world as the active camera shows it over the whole screen: orthographic, the camera's
// position at the centre, its half-height from the centre to the top edge of the 16:9
// reference view. The view keeps that height on wider screens and shows more to the sides;
// on narrower ones it keeps the reference width and shows more above and below, so that a
// menu laid out for 16:9 stays whole. Nothing is letterboxed.
struct WorldView {
  ScreenRect viewport;
  Vec2 camera;
  float pixels_per_unit = 1;

  SDL_FPoint to_screen(Vec2 world) const;
  Vec2 to_world(float x, float y) const;
};

// The first active camera of the scene, in scene order; null without one.
const class Camera* active_camera(const Scene& scene);
std::optional<WorldView> world_view(const Scene& scene, const Screen& screen);

// Whether the object is laid out by a screen canvas rather than placed in the world.
bool under_canvas(const GameObject& object);

// Where the close button of a full-screen advert sits, and its countdown before it: the top
// right corner of the safe area.
ScreenRect advert_close_rect(const Screen& screen);

// The question whether to quit, drawn over the main menu: its panel and its two buttons, in the
// middle of the safe area.
struct QuitLayout {
  ScreenRect panel, keep_playing, quit;
};
QuitLayout quit_layout(const Screen& screen);

}  // namespace kb
