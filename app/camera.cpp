/*
 * Registers half_height as a plain field and reads background through json_color; a camera whose
 * spec lacks that key keeps its default background.
 */
#include "app/camera.hpp"

#include <nlohmann/json.hpp>

#include "platform/assets/read.hpp"

namespace kb {

void Camera::reflect(ClassBuilder<Camera>& c) {
  c.field("half_height", &Camera::half_height)
      .loader(
          [](Camera& cam, const nlohmann::json& spec, LoadContext& ctx) {
            if (spec.contains("background"))
              cam.background = json_color(spec["background"], ctx, "background");
          },
          {"background"});
}

}  // namespace kb
