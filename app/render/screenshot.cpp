#include "app/render/screenshot.hpp"

#include <memory>
#include <ostream>
#include <stdexcept>

#include "app/paths.hpp"
#include "app/render/scene_renderer.hpp"
#include "app/render/target.hpp"
#include "app/session.hpp"

namespace kb {

int write_screenshot(Session& session, const std::filesystem::path& file, int width, int height,
                     std::ostream& err) {
  try {
    SoftwareTarget target(width, height);
    std::unique_ptr<Font> font;
    if (const auto path = find_font(); !path.empty())
      font = std::make_unique<Font>(target.renderer(), path);
    else
      err << "knockball: DejaVu Sans not found, the screenshot has no text\n";
    SceneRenderer renderer(target.renderer(), font.get());
    renderer.draw(session.scene(), session.loop().interpolation());
    if (target.write_png(file)) return 0;
    err << "knockball: " << SDL_GetError() << "\n";
  } catch (const std::runtime_error& e) {
    err << "knockball: " << e.what() << "\n";
  }
  return 1;
}

}  // namespace kb
