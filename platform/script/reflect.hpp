// Reflection: each class's fields and methods by name, and the registry of classes.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/scene/scene.hpp"

namespace kb {

class LoadContext;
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

// A class's own function behind a signature that every class shares: the function, kept as an
// untyped pointer, and the one that calls it with the component as its own class. Registering
// a class then makes no object per function, and the start runs no code per class to copy them.
template <class Signature>
class ClassFunction;
template <class R, class C, class... A>
class ClassFunction<R(C&, A...)> {
 public:
  ClassFunction() = default;
  template <class T>
  explicit ClassFunction(R (*own)(T&, A...))
      : own_(reinterpret_cast<void (*)()>(own)), call_(&call_as<T>) {}

  explicit operator bool() const { return call_ != nullptr; }
  R operator()(C& component, A... args) const { return call_(own_, component, args...); }

 private:
  template <class T>
  static R call_as(void (*own)(), C& component, A... args) {
    return reinterpret_cast<R (*)(T&, A...)>(own)(static_cast<T&>(component), args...);
  }

  void (*own_)() = nullptr;
  R (*call_)(void (*)(), C&, A...) = nullptr;
};

// A member pointer kept as bytes, so that one FieldInfo holds any class's (a data member's
// pointer is its offset: 4 or 8 bytes).
using MemberBytes = std::array<unsigned char, 8>;
template <class P>
MemberBytes member_bytes(P member) {
  static_assert(sizeof(P) <= sizeof(MemberBytes) && std::is_trivially_copyable_v<P>);
  MemberBytes bytes{};
  std::memcpy(bytes.data(), &member, sizeof member);
  return bytes;
}
template <class P>
P member_of(const MemberBytes& bytes) {
  P member;
  std::memcpy(&member, bytes.data(), sizeof member);
  return member;
}

struct FieldInfo {
  std::string name;
  FieldKind kind;
  // How address() reaches the field in a component of its class, from the member pointers and
  // the index below (set by ClassBuilder).
  void* (*reach)(Component&, const FieldInfo&) = nullptr;
  MemberBytes member{};
  MemberBytes element_member{};  // a member of the element, for a table spread over fields
  std::size_t index = 0;         // the element, for a field that is one element of a container
  // For ComponentRef: the component of that type on an object, or null.
  Component* (*find_component)(const GameObject&) = nullptr;
  std::string component_type{};
  // For numbers and vectors (each component): the values a content file may give.
  Range range{};

  void* address(Component& component) const { return reach(component, *this); }
};

// A method that content files name: a member function, or one of a family of numbered methods
// that share one body, called with its number.
struct MethodInfo {
  ClassFunction<void(Component&, int)> call;
  int number = 0;
  void operator()(Component& component) const { call(component, number); }
};

struct ClassInfo {
  std::string name;
  std::type_index type = typeid(void);
  // Makes a component of the class from the arguments it was registered with.
  std::unique_ptr<Component> (*make)(const void* arguments) = nullptr;
  std::shared_ptr<const void> arguments;
  std::unique_ptr<Component> (*copy)(const Component&) = nullptr;
  std::vector<FieldInfo> fields;
  std::unordered_map<std::string, MethodInfo> methods;
  // Components with a shape that fields cannot describe (colliders, clips) read their own JSON,
  // after every object of the file exists.
  ClassFunction<void(Component&, const nlohmann::json&, LoadContext&)> load;
  // Keys of the component's JSON that load() reads, so the loader does not call them unknown.
  std::vector<std::string> load_keys;
  // What load() reads, written into the scene's compact form and read back from it
  // (platform/assets/compact.hpp); every class with a load() has both.
  ClassFunction<void(const Component&, CompactWriter&)> write_compact;
  ClassFunction<void(Component&, CompactReader&)> read_compact;

  std::unique_ptr<Component> create() const { return make(arguments.get()); }
  const FieldInfo* field(const std::string& field_name) const;

  // What ClassBuilder adds, out of line: a class's registration is then a list of short calls,
  // which is less code for the browser to compile before the game's first frame.
  FieldInfo& add_field(std::string_view field_name, FieldKind kind,
                       void* (*reach)(Component&, const FieldInfo&), MemberBytes member);
  void add_method(std::string_view method_name, ClassFunction<void(Component&, int)> call,
                  int number = 0);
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
    FieldInfo& f =
        info_.add_field(name, FieldKind::ComponentRef, &reach_member<C*>, member_bytes(m));
    f.find_component = [](const GameObject& o) -> Component* { return o.get<C>(); };
    f.component_type = typeid(C).name();
    return *this;
  }

  // One element of a member container (an array, a deque), reflected under a name of its
  // own ("level2", "level3"...), for scripts whose scene contract lists numbered fields. The
  // container must hold the element whenever the field is read or set.
  template <class C>
  requires requires(C& c) { c.at(std::size_t{}); }
  ClassBuilder& field(std::string_view name, C T::*m, std::size_t index) {
    info_.add_field(name, kind_of<typename C::value_type>(), &reach_element<C>, member_bytes(m))
        .index = index;
    return *this;
  }

  // One member of one element of a member array of structs, under a name of its own
  // ("manball" for skins[0].sprite), for scripts whose scene contract spreads a table over fields.
  template <class S, std::size_t N, class E>
  ClassBuilder& field(std::string_view name, std::array<S, N> T::*m, std::size_t index,
                      E S::*member) {
    FieldInfo& f =
        info_.add_field(name, kind_of<E>(), &reach_element_member<S, N, E>, member_bytes(m));
    f.element_member = member_bytes(member);
    f.index = index;
    return *this;
  }

  template <auto M>
  ClassBuilder& method(const char* name) {
    info_.add_method(name, ClassFunction<void(Component&, int)>(+[](T& t, int) { (t.*M)(); }));
    return *this;
  }
  // One of a family of numbered methods that share one body: it is called with its number.
  ClassBuilder& method(std::string_view name, void (*body)(T&, int), int number) {
    info_.add_method(name, ClassFunction<void(Component&, int)>(body), number);
    return *this;
  }

  ClassBuilder& loader(void (*load)(T&, const nlohmann::json&, LoadContext&),
                       std::vector<std::string> keys) {
    info_.load = ClassFunction<void(Component&, const nlohmann::json&, LoadContext&)>(load);
    info_.load_keys = std::move(keys);
    return *this;
  }

  // The compact form of what loader() reads.
  ClassBuilder& compact(void (*write)(const T&, CompactWriter&), void (*read)(T&, CompactReader&)) {
    info_.write_compact = ClassFunction<void(const Component&, CompactWriter&)>(write);
    info_.read_compact = ClassFunction<void(Component&, CompactReader&)>(read);
    return *this;
  }

 private:
  template <class M>
  ClassBuilder& add(const char* name, FieldKind kind, M T::*m, Range range = {}) {
    info_.add_field(name, kind, &reach_member<M>, member_bytes(m)).range = range;
    return *this;
  }

  template <class M>
  static void* reach_member(Component& c, const FieldInfo& f) {
    return static_cast<void*>(&(static_cast<T&>(c).*member_of<M T::*>(f.member)));
  }
  template <class C>
  static void* reach_element(Component& c, const FieldInfo& f) {
    return static_cast<void*>(&(static_cast<T&>(c).*member_of<C T::*>(f.member)).at(f.index));
  }
  template <class S, std::size_t N, class E>
  static void* reach_element_member(Component& c, const FieldInfo& f) {
    auto& table = static_cast<T&>(c).*member_of<std::array<S, N> T::*>(f.member);
    return static_cast<void*>(&(table.at(f.index).*member_of<E S::*>(f.element_member)));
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
    ClassInfo& info = add_class(name, typeid(T));
    if constexpr (sizeof...(Args) == 0) {
      info.make = [](const void*) -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    } else {
      info.arguments = std::make_shared<const std::tuple<Args...>>(args...);
      info.make = [](const void* kept) -> std::unique_ptr<Component> {
        return std::apply([](const Args&... a) { return std::make_unique<T>(a...); },
                          *static_cast<const std::tuple<Args...>*>(kept));
      };
    }
    info.copy = [](const Component& c) -> std::unique_ptr<Component> {
      return std::make_unique<T>(static_cast<const T&>(c));
    };
    ClassBuilder<T> builder(info);
    if constexpr (requires { T::reflect(builder, args...); }) T::reflect(builder, args...);
  }

  const ClassInfo* find(const std::string& name) const;
  const ClassInfo* find(std::type_index type) const;
  const ClassInfo& of(const Component& component) const;
  std::vector<std::string> names() const;

  std::unique_ptr<Component> copy(const Component& original) const override;
  void remap_fields(Component& component, const CloneMap& map) const override;

 private:
  // A new class, empty, in its place in the registry.
  ClassInfo& add_class(const std::string& name, std::type_index type);

  std::vector<std::unique_ptr<ClassInfo>> classes_;
  std::unordered_map<std::string, const ClassInfo*> by_name_;
  std::unordered_map<std::type_index, const ClassInfo*> by_type_;
};

// The registry a scene was made on, for the loaders and scripts that read classes by name.
const Registry& registry_of(const Scene& scene);

}  // namespace kb
