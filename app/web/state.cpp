#include "app/web/state.hpp"

#include <nlohmann/json.hpp>

#include "game/progress/save_keys.hpp"
#include "platform/input/input.hpp"
#include "platform/store/store.hpp"
#include "platform/ui/ui.hpp"

namespace kb {

namespace {

using nlohmann::json;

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

json controls(const PageView& view) {
  json list = json::array();
  if (view.width <= 0 || view.height <= 0) return list;
  for (const PageControl& c : view.controls) {
    const ScreenRect& r = c.rect;
    const bool on_screen =
        r.x < view.width && r.y < view.height && r.x + r.width > 0 && r.y + r.height > 0;
    if (!c.object || !on_screen) continue;
    list.push_back({{"name", c.object->name()},
                    {"kind", c.object->get<Button>() ? "button" : "stick"},
                    {"x", c.rect.x / view.width},
                    {"y", c.rect.y / view.height},
                    {"w", c.rect.width / view.width},
                    {"h", c.rect.height / view.height}});
  }
  return list;
}

json saved(const Scene& scene) {
  json values = json::object();
  if (const Store* store = scene.find_service<Store>())
    // Every key the game keeps between runs; -1 stands for a key never written.
    for (const char* key : kSaveKeys) values[key] = store->read_int(key, -1);
  return values;
}

// What the save notice says while it shows (the front end's "SaveNotice"), or null.
json notice(const Scene& scene) {
  const GameObject* text = scene.find_with_name("SaveNoticeText");
  const TextLabel* label = text ? text->get<TextLabel>() : nullptr;
  if (!label) return nullptr;
  return label->text;
}

}  // namespace

std::string page_state(Session& session, const PageView& view) {
  const Scene& scene = session.scene();
  const json state = {{"frame", view.frame},
                      {"paused", session.loop().paused()},
                      {"ball", ball(scene)},
                      {"axes",
                       {{"Horizontal", session.input().axis("Horizontal")},
                        {"Vertical", session.input().axis("Vertical")}}},
                      {"active", active_roots(scene)},
                      {"controls", controls(view)},
                      {"sound", {{"open", view.sound_open}, {"muted", view.sound_muted}}},
                      {"saved", saved(scene)},
                      {"notice", notice(scene)}};
  return state.dump();
}

}  // namespace kb
