// Reflection: each class's fields and methods by name, and the registry of classes.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/scene/scene.hpp"

namespace kb {

class CompactWriter;
class CompactReader;

enum class FieldKind {
  Float,
  Int,
  Bool,
  Vec2,
  Vec3,
  String,
  Object,        // GameObject*
  Transform,     // Transform*
  ComponentRef,  // a component of the referenced object, by type
  ObjectArray,   // std::vector<GameObject*>
};

const char* to_string(FieldKind kind);

struct FieldInfo {
  std::string name;
  FieldKind kind;
  std::function<void*(Component&)> address;
  // For ComponentRef: the component of that type on an object, or null.
  std::function<Component*(const GameObject&)> find_component;
  std::string component_type;
  // For numbers and vectors (each component): the values a content file may give.
  Range range;
};

struct ClassInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::function<std::unique_ptr<Component>(const Component&)> copy;
  std::vector<FieldInfo> fields;
  std::unordered_map<std::string, std::function<void(Component&)>> methods;
  // What a component holds beyond its fields (colliders' shapes, clips), written into the
  // scene's compact form and read back from it (platform/assets/compact.hpp). Content files
  // give the same through the class's JSON reader (JsonReaders, platform/assets/loader.hpp);
  // every class with one has both.
  std::function<void(const Component&, CompactWriter&)> write_compact;
  std::function<void(Component&, CompactReader&)> read_compact;

  const FieldInfo* field(const std::string& field_name) const;
};

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  // Numbers and vectors take the range of values a content file may give them.
  ClassBuilder& field(const char* name, float T::*m, Range range = {}) {
    return add(name, FieldKind::Float, m, range);
  }
  ClassBuilder& field(const char* name, int T::*m, Range range = {}) {
    return add(name, FieldKind::Int, m, range);
  }
  ClassBuilder& field(const char* name, bool T::*m) { return add(name, FieldKind::Bool, m); }
  ClassBuilder& field(const char* name, Vec2 T::*m, Range range = {}) {
    return add(name, FieldKind::Vec2, m, range);
  }
  ClassBuilder& field(const char* name, Vec3 T::*m, Range range = {}) {
    return add(name, FieldKind::Vec3, m, range);
  }
  ClassBuilder& field(const char* name, std::string T::*m) {
    return add(name, FieldKind::String, m);
  }
  ClassBuilder& field(const char* name, GameObject* T::*m) {
    return add(name, FieldKind::Object, m);
  }
  ClassBuilder& field(const char* name, Transform* T::*m) {
    return add(name, FieldKind::Transform, m);
  }
  ClassBuilder& field(const char* name, std::vector<GameObject*> T::*m) {
    return add(name, FieldKind::ObjectArray, m);
  }
  template <class C>
  requires std::is_base_of_v<Component, C> ClassBuilder& field(const char* name, C* T::*m) {
    add(name, FieldKind::ComponentRef, m);
    info_.fields.back().find_component = [](const GameObject& o) -> Component* {
      return o.get<C>();
    };
    info_.fields.back().component_type = typeid(C).name();
    return *this;
  }

  // One element of a member container (an array, a deque), reflected under a name of its
  // own ("level2", "level3"...), for scripts whose scene contract lists numbered fields. The
  // container must hold the element whenever the field is read or set.
  template <class C>
  requires requires(C& c) { c.at(std::size_t{}); }
  ClassBuilder& field(std::string name, C T::*m, std::size_t index) {
    info_.fields.push_back({std::move(name),
                            kind_of<typename C::value_type>(),
                            [m, index](Component& c) {
                              return static_cast<void*>(&(static_cast<T&>(c).*m).at(index));
                            },
                            {},
                            {},
                            {}});
    return *this;
  }

  // One member of one element of a member array of structs, under a name of its own
  // ("manball" for skins[0].sprite), for scripts whose scene contract spreads a table over fields.
  template <class S, std::size_t N, class E>
  ClassBuilder& field(std::string name, std::array<S, N> T::*m, std::size_t index, E S::*member) {
    info_.fields.push_back({std::move(name),
                            kind_of<E>(),
                            [m, index, member](Component& c) {
                              return static_cast<void*>(
                                  &((static_cast<T&>(c).*m).at(index).*member));
                            },
                            {},
                            {},
                            {}});
    return *this;
  }

  template <auto M>
  ClassBuilder& method(const char* name) {
    info_.methods[name] = [](Component& c) { (static_cast<T&>(c).*M)(); };
    return *this;
  }
  // A method built at registration, for families of numbered methods that share one body.
  ClassBuilder& method(std::string name, std::function<void(T&)> fn) {
    info_.methods[std::move(name)] = [fn = std::move(fn)](Component& c) { fn(static_cast<T&>(c)); };
    return *this;
  }

  // The compact form of what the class holds beyond its fields.
  ClassBuilder& compact(void (*write)(const T&, CompactWriter&), void (*read)(T&, CompactReader&)) {
    info_.write_compact = [write](const Component& c, CompactWriter& out) {
      write(static_cast<const T&>(c), out);
    };
    info_.read_compact = [read](Component& c, CompactReader& in) { read(static_cast<T&>(c), in); };
    return *this;
  }

 private:
  template <class M>
  ClassBuilder& add(const char* name, FieldKind kind, M T::*m, Range range = {}) {
    info_.fields.push_back(
        {name,
         kind,
         [m](Component& c) { return static_cast<void*>(&(static_cast<T&>(c).*m)); },
         {},
         {},
         range});
    return *this;
  }

  template <class E>
  static constexpr FieldKind kind_of() {
    if constexpr (std::is_same_v<E, float>)
      return FieldKind::Float;
    else if constexpr (std::is_same_v<E, int>)
      return FieldKind::Int;
    else if constexpr (std::is_same_v<E, bool>)
      return FieldKind::Bool;
    else if constexpr (std::is_same_v<E, Vec2>)
      return FieldKind::Vec2;
    else if constexpr (std::is_same_v<E, Vec3>)
      return FieldKind::Vec3;
    else if constexpr (std::is_same_v<E, std::string>)
      return FieldKind::String;
    else if constexpr (std::is_same_v<E, GameObject*>)
      return FieldKind::Object;
    else if constexpr (std::is_same_v<E, Transform*>)
      return FieldKind::Transform;
    else
      static_assert(sizeof(E) == 0, "no field kind for this element type");
  }

  ClassInfo& info_;
};

// The one explicit list of component classes that content files may name.
class Registry final : public ComponentClasses {
 public:
  // T::reflect(ClassBuilder<T>&) lists the fields and methods, if T has one. A class whose
  // fields depend on the content (one per level) is made from, and reflects, the arguments.
  template <class T, class... Args>
  void add(const std::string& name, const Args&... args) {
    ClassInfo info;
    info.name = name;
    info.type = typeid(T);
    info.create = [args...] { return std::make_unique<T>(args...); };
    info.copy = [](const Component& c) { return std::make_unique<T>(static_cast<const T&>(c)); };
    ClassBuilder<T> builder(info);
    if constexpr (requires { T::reflect(builder, args...); }) T::reflect(builder, args...);
    insert(std::move(info));
  }

  const ClassInfo* find(const std::string& name) const;
  const ClassInfo* find(std::type_index type) const;
  const ClassInfo& of(const Component& component) const;
  std::vector<std::string> names() const;

  std::unique_ptr<Component> copy(const Component& original) const override;
  void remap_fields(Component& component, const CloneMap& map) const override;

 private:
  void insert(ClassInfo info);

  std::vector<std::unique_ptr<ClassInfo>> classes_;
  std::unordered_map<std::string, const ClassInfo*> by_name_;
  std::unordered_map<std::type_index, const ClassInfo*> by_type_;
};

// The registry a scene was made on, for the loaders and scripts that read classes by name.
const Registry& registry_of(const Scene& scene);

}  // namespace kb
