/*
 * Looks up component fields and components by names given as text, using the reflection data of
 * each script class. The typed readers share one lookup that also checks the field's kind. An
 * unknown class, a missing field and a field of another kind all come back as null, empty or 0, so
 * a caller cannot tell them from a field that holds such a value.
 */
#include "app/headless/fields.hpp"

#include "platform/script/lookup.hpp"

namespace kb {

namespace {

// T must be the C++ type that `kind` stands for: the kind is compared at run time, but nothing
// checks the cast itself.
template <class T>
T* address(Component& c, const std::string& name, FieldKind kind) {
  const FieldInfo* f = find_field(c, name);
  return f && f->kind == kind ? static_cast<T*>(f->address(c)) : nullptr;
}

}  // namespace

const FieldInfo* find_field(const Component& c, const std::string& name) {
  const ClassInfo* info = class_of(c);
  return info ? info->field(name) : nullptr;
}

GameObject* object_field(Component& c, const std::string& name) {
  if (auto* p = address<GameObject*>(c, name, FieldKind::Object)) return *p;
  // A Transform field serves as well, giving the object it belongs to; the field can exist and
  // still hold null.
  if (auto* t = address<Transform*>(c, name, FieldKind::Transform))
    return *t ? &(*t)->object() : nullptr;
  return nullptr;
}

std::vector<GameObject*> objects_field(Component& c, const std::string& name) {
  auto* p = address<std::vector<GameObject*>>(c, name, FieldKind::ObjectArray);
  return p ? *p : std::vector<GameObject*>{};
}

Component* component_field(Component& c, const std::string& name) {
  auto* p = address<Component*>(c, name, FieldKind::ComponentRef);
  return p ? *p : nullptr;
}

int int_field(Component& c, const std::string& name) {
  auto* p = address<int>(c, name, FieldKind::Int);
  return p ? *p : 0;
}

Component* find_component(const GameObject& root, const std::string& class_name) {
  for (const auto& c : root.components()) {
    const ClassInfo* info = class_of(*c);
    if (info && info->name == class_name) return c.get();
  }
  // Depth first: the first child's whole subtree is searched before the second child.
  for (const GameObject* child : root.children())
    if (Component* c = find_component(*child, class_name)) return c;
  return nullptr;
}

std::vector<Component*> all_components(const Scene& scene, const std::string& class_name) {
  std::vector<Component*> out;
  for (const auto& o : scene.objects())
    for (const auto& c : o->components()) {
      const ClassInfo* info = class_of(*c);
      if (info && info->name == class_name) out.push_back(c.get());
    }
  return out;
}

}  // namespace kb
