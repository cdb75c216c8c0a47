/*
 * Keeps the table of component classes and works on components through it. Registration adds a
 * class entry, then its fields and methods; later calls find the entry by name or by dynamic type.
 * A component is cloned in two steps: copy() makes the new one with the class's own copy function,
 * and remap_fields() then passes its references through the CloneMap.
 */
#include "platform/script/reflect.hpp"

#include <stdexcept>

namespace kb {

const char* to_string(FieldKind kind) {
  switch (kind) {
    case FieldKind::Float:
      return "a number";
    case FieldKind::Int:
      return "a whole number";
    case FieldKind::Bool:
      return "true or false";
    case FieldKind::Vec2:
      return "a list of 2 numbers";
    case FieldKind::Vec3:
      return "a list of 3 numbers";
    case FieldKind::String:
      return "a string";
    case FieldKind::Object:
      return "an object reference";
    case FieldKind::Transform:
      return "an object reference (transform)";
    case FieldKind::ComponentRef:
      return "an object reference (component)";
    case FieldKind::ObjectArray:
      return "a list of object references";
  }
  return "?";
}

const FieldInfo* ClassInfo::field(const std::string& field_name) const {
  for (const FieldInfo& f : fields)
    if (f.name == field_name) return &f;
  return nullptr;
}

FieldInfo& ClassInfo::add_field(std::string_view field_name, FieldKind kind,
                                void* (*reach)(Component&, const FieldInfo&), MemberBytes member) {
  // The reference points into the vector, so it holds only until the next field is added; the
  // builder sets the range or index on it at once.
  FieldInfo& f = fields.emplace_back();
  f.name = field_name;
  f.kind = kind;
  f.reach = reach;
  f.member = member;
  return f;
}

void ClassInfo::add_method(std::string_view method_name, ClassFunction<void(Component&, int)> call,
                           int number) {
  // This is an assignment, so a second method of the same name replaces the first.
  methods[std::string(method_name)] = {call, number};
}

ClassInfo& Registry::add_class(const std::string& name, std::type_index type) {
  if (by_name_.count(name)) throw std::logic_error("class registered twice: " + name);
  // Each entry has its own heap allocation, so the pointers in both maps stay valid when classes_
  // grows.
  ClassInfo& info = *classes_.emplace_back(std::make_unique<ClassInfo>());
  info.name = name;
  info.type = type;
  by_name_[info.name] = &info;
  by_type_[info.type] = &info;
  return info;
}

const ClassInfo* Registry::find(const std::string& name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : it->second;
}

const ClassInfo* Registry::find(std::type_index type) const {
  auto it = by_type_.find(type);
  return it == by_type_.end() ? nullptr : it->second;
}

const ClassInfo& Registry::of(const Component& component) const {
  // typeid gives the dynamic type, so a class derived from a registered one is not found unless it
  // is registered itself.
  if (const ClassInfo* info = find(std::type_index(typeid(component)))) return *info;
  throw std::logic_error(std::string("component class not registered: ") +
                         typeid(component).name());
}

std::unique_ptr<Component> Registry::copy(const Component& original) const {
  return of(original).copy(original);
}

void Registry::remap_fields(Component& component, const CloneMap& map) const {
  for (const FieldInfo& f : of(component).fields) {
    void* address = f.address(component);
    switch (f.kind) {
      case FieldKind::Object: {
        auto& p = *static_cast<GameObject**>(address);
        p = map.object(p);
        break;
      }
      case FieldKind::Transform: {
        auto& p = *static_cast<Transform**>(address);
        // A Transform is mapped through its object, and the transform is taken from the result.
        // Null must stay out, as p->object() would dereference it.
        if (p) p = &map.object(&p->object())->transform();
        break;
      }
      case FieldKind::ComponentRef: {
        auto& p = *static_cast<Component**>(address);
        p = map.component(p);
        break;
      }
      case FieldKind::ObjectArray:
        for (auto& p : *static_cast<std::vector<GameObject*>*>(address)) p = map.object(p);
        break;
      // Plain values came across with the copy. A new kind that holds references needs a case
      // here, or copies would keep the original's pointers.
      default:
        break;
    }
  }
}

const Registry& registry_of(const Scene& scene) {
  if (const auto* registry = dynamic_cast<const Registry*>(&scene.classes())) return *registry;
  throw std::logic_error("the scene was made on component classes that are not a Registry");
}

std::vector<std::string> Registry::names() const {
  std::vector<std::string> out;
  out.reserve(classes_.size());
  for (const auto& c : classes_) out.push_back(c->name);
  return out;
}

}  // namespace kb
