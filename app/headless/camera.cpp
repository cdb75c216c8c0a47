/*
 * Registers the camera components' fields and works out the half-height in force. The background
 * is no registered field, so it travels through its own compact and JSON hooks.
 */
#include "app/headless/camera.hpp"

#include <nlohmann/json.hpp>

#include "platform/assets/compact_io.hpp"
#include "platform/assets/loader.hpp"
#include "platform/assets/read.hpp"

namespace kb {

void Camera::reflect(ClassBuilder<Camera>& c) {
  // Writer and reader must handle the same values in the same order, or the compact form reads
  // back wrong.
  c.field("half_height", &Camera::half_height)
      .compact([](const Camera& cam, CompactWriter& out) { out.color(cam.background); },
               [](Camera& cam, CompactReader& in) { cam.background = in.color(); });
}

void ViewFraming::reflect(ClassBuilder<ViewFraming>& c) {
  c.field("half_height", &ViewFraming::half_height, Range{0.1, 1e3});
}

void add_camera_json_readers(JsonReaders& readers) {
  readers.add(
      +[](Camera& cam, const nlohmann::json& spec, LoadContext& ctx) {
        // Without the key the background keeps its value.
        if (spec.contains("background"))
          cam.background = json_color(spec["background"], ctx, "background");
      },
      {"background"});
}

float view_half_height(const Scene& scene, const Camera& camera) {
  const auto& framed = scene.active_objects_with<ViewFraming>();
  return framed.empty() ? camera.half_height : framed.front()->get<ViewFraming>()->half_height;
}

}  // namespace kb
