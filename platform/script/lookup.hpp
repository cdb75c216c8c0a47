// Classes, fields and methods looked up by the names content files use.
#pragma once

#include <string>

namespace kb {

struct ClassInfo;
class Component;
class GameObject;
class Scene;

// Lookup by name, as content files, buttons and animation events name classes and methods.

// The class of a component as content files name it, or null for one no file can name.
const ClassInfo* class_of(const Component& component);
// Whether some component of the object has a method of that name in the registry.
bool has_method(const GameObject& object, const std::string& method);
// Calls the method on every component of the object whose class has it, in component order.
void call_method(GameObject& object, const std::string& method);
// Calls the method on the first component in the scene that has it; false if none has.
bool call_on_scene(Scene& scene, const std::string& method);

}  // namespace kb
