/*
 * Renders one frame of a session offscreen: write_drawing supplies the renderer and font, and a
 * scene renderer made for this single draw uses the loop's interpolation.
 */
#include "app/render/screenshot.hpp"

#include "app/headless/session.hpp"
#include "app/render/scene_renderer.hpp"
#include "app/render/target.hpp"

namespace kb {

int write_screenshot(Session& session, const std::filesystem::path& file, int width, int height,
                     std::ostream& err) {
  return write_drawing(width, height, file, err, [&](SDL_Renderer* renderer, Font* font) {
    SceneRenderer(renderer, font).draw(session.scene(), session.loop().interpolation());
  });
}

}  // namespace kb
