// Reflected fields of components read by name, for the tools that check or drive a scene.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/scene.hpp"
#include "platform/script/reflect.hpp"

namespace kb {

// Reads reflected fields of components by name, for tools that check or drive a scene
// without knowing its script classes.
const FieldInfo* find_field(const Component& c, const std::string& name);
GameObject* object_field(Component& c, const std::string& name);
std::vector<GameObject*> objects_field(Component& c, const std::string& name);
Component* component_field(Component& c, const std::string& name);
int int_field(Component& c, const std::string& name);

// The first component of this class on the object or below it.
Component* find_component(const GameObject& root, const std::string& class_name);
// Every component of this class in the scene, in scene order.
std::vector<Component*> all_components(const Scene& scene, const std::string& class_name);

}  // namespace kb
