/*
 * Finds methods by name through the registry of the scene a component lives in: the component's
 * dynamic type selects the class, and the class's method table selects the function. A component
 * of an unregistered class is skipped, not treated as an error.
 */
#include "platform/script/lookup.hpp"

#include "platform/script/reflect.hpp"

namespace kb {

const ClassInfo* class_of(const Component& component) {
  return registry_of(component.scene()).find(std::type_index(typeid(component)));
}

bool has_method(const GameObject& object, const std::string& method) {
  for (const auto& c : object.components())
    if (const ClassInfo* info = class_of(*c); info && info->methods.count(method)) return true;
  return false;
}

void call_method(GameObject& object, const std::string& method) {
  // By index: a called method may add components to its own object.
  for (std::size_t i = 0; i < object.components().size(); ++i) {
    Component& c = *object.components()[i];
    const ClassInfo* info = class_of(c);
    if (!info) continue;
    auto it = info->methods.find(method);
    if (it != info->methods.end()) it->second(c);
  }
}

bool call_on_scene(Scene& scene, const std::string& method) {
  for (const auto& o : scene.objects())
    for (const auto& c : o->components()) {
      const ClassInfo* info = class_of(*c);
      if (!info) continue;
      auto it = info->methods.find(method);
      if (it == info->methods.end()) continue;
      it->second(*c);
      // Returning right after the call also keeps the loops from stepping on through lists that
      // the method may have changed.
      return true;
    }
  return false;
}

}  // namespace kb
