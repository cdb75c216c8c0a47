#pragma once

#include <SDL.h>

#include <optional>

#include "app/controls/sizing.hpp"
#include "app/render/view.hpp"
#include "app/text/font.hpp"

namespace kb {

// Draws a scene as the player sees it: the world through the active camera (sprites and
// labels by order, moving bodies placed between their last two physics steps), the screen
// canvases over it, and a full-screen advert over everything while one is up.
class SceneRenderer {
 public:
  // Without a font, labels are left out.
  SceneRenderer(SDL_Renderer* renderer, Font* font) : renderer_(renderer), font_(font) {}

  void set_sizing(const ControlSizing& sizing) { sizing_ = sizing; }
  const ControlSizing& sizing() const { return sizing_; }
  // The button that keys and pads act on, highlighted over everything (output pixels).
  void set_focus(std::optional<ScreenRect> focus) { focus_ = focus; }

  // interpolation: the loop's leftover fraction of a fixed step.
  void draw(const Scene& scene, float interpolation);

 private:
  void draw_world(const Scene& scene, const WorldView& view, float interpolation,
                  art::Painter& painter);
  void draw_canvases(const Scene& scene, float width, float height, art::Painter& painter);
  void draw_element(GameObject& object, ScreenRect rect, float scale, art::Painter& painter);
  void draw_stick(const class OnScreenStick& stick, ScreenRect rect, art::Painter& painter);
  void draw_advert(const Scene& scene, const ScreenRect& viewport, art::Painter& painter);
  void label(art::Painter& painter, const TextLabel& text, const SDL_FRect& box, float px);

  SDL_Renderer* renderer_;
  Font* font_;
  ControlSizing sizing_;
  std::optional<ScreenRect> focus_;
  float time_ = 0;
};

}  // namespace kb
