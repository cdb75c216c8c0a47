#include "app/web/state.hpp"

#include <nlohmann/json.hpp>

#include "platform/store/store.hpp"
#include "platform/ui/ui.hpp"

namespace kb {

namespace {

using nlohmann::json;

// Every key the game keeps between runs; -1 stands for a key never written.
constexpr const char* kSavedKeys[] = {"SaveData", "BallData", "FirstAnim", "AdsData1",
                                      "AdsData2", "AdsData3", "AdsData4"};

json ball(const Scene& scene) {
  const GameObject* ball = scene.find_with_tag("Ball");
  if (!ball) return nullptr;
  const Vec3 p = ball->transform().position();
  return {{"name", ball->name()}, {"x", p.x}, {"y", p.y}};
}

json active_roots(const Scene& scene) {
  json names = json::array();
  for (const auto& object : scene.objects())
    if (!object->parent() && object->active_in_scene()) names.push_back(object->name());
  return names;
}

json screen(const Scene& scene, const PageView& view) {
  json elements = json::array();
  if (view.width <= 0 || view.height <= 0) return elements;
  for (const GameObject* element : screen_elements(scene)) {
    if (element->get<ScreenCanvas>()) continue;  // the whole screen, every time
    const auto rect = screen_rect(*element, view.width, view.height);
    if (!rect) continue;
    elements.push_back({{"name", element->name()},
                        {"button", element->get<Button>() != nullptr},
                        {"x", rect->x / view.width},
                        {"y", rect->y / view.height},
                        {"w", rect->width / view.width},
                        {"h", rect->height / view.height}});
  }
  return elements;
}

json saved(const Scene& scene) {
  json values = json::object();
  if (const Store* store = scene.find_service<Store>())
    for (const char* key : kSavedKeys) values[key] = store->read_int(key, -1);
  return values;
}

}  // namespace

std::string page_state(Session& session, const PageView& view) {
  const Scene& scene = session.scene();
  const json state = {{"frame", view.frame},           {"paused", session.loop().paused()},
                      {"ball", ball(scene)},           {"active", active_roots(scene)},
                      {"screen", screen(scene, view)}, {"saved", saved(scene)}};
  return state.dump();
}

}  // namespace kb
