/*
 * Reduces a scene to one 64-bit number and a list of named part hashes. hash_state numbers the
 * objects first, then hashes each object by itself and feeds the result to the hasher of its
 * top-level object; the clock, the delayed calls and the stored values follow as parts of their
 * own, and the total is a hash over the part hashes. The order in which values are fed counts, so
 * adding, dropping or moving one changes the hashes, and recordings written before no longer
 * match.
 */
#include "platform/replay/state_hash.hpp"

#include <box2d/box2d.h>

#include <cstdio>
#include <map>
#include <unordered_map>

#include "platform/physics/physics.hpp"
#include "platform/script/lookup.hpp"
#include "platform/script/reflect.hpp"
#include "platform/script/script.hpp"
#include "platform/store/store.hpp"

namespace kb {

namespace {

// FNV-1a over a stream of fixed-width little-endian values: the same on every platform.
class Hasher {
 public:
  // Feeds the low `count` bytes, lowest first. Shifting instead of reading memory keeps the host's
  // byte order out of it: 0x0102 with a count of 2 gives 02, then 01.
  void bytes(std::uint64_t value, int count) {
    for (int i = 0; i < count; ++i) {
      hash_ ^= (value >> (8 * i)) & 0xffu;
      hash_ *= 0x100000001b3u;
    }
  }
  void u64(std::uint64_t v) { bytes(v, 8); }
  void i32(std::int32_t v) { bytes(static_cast<std::uint32_t>(v), 4); }
  void flag(bool v) { bytes(v ? 1 : 0, 1); }
  // Hashed by bit pattern, so 0.0 and -0.0 differ here although they compare equal.
  void f32(float v) { bytes(bits_of(v), 4); }
  void f64(double v) { u64(bits_of(v)); }
  void text(const std::string& s) {
    // The length goes first, so that "ab" followed by "c" does not hash like "a" followed by "bc".
    u64(s.size());
    for (const char c : s) bytes(static_cast<unsigned char>(c), 1);
  }
  void vec2(Vec2 v) {
    f32(v.x);
    f32(v.y);
  }
  void vec3(Vec3 v) {
    f32(v.x);
    f32(v.y);
    f32(v.z);
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325u;
};

// Objects and components as their place in the scene, never as addresses: a reference to a
// destroyed object hashes as gone, without reading it.
class Places {
 public:
  explicit Places(const Scene& scene) {
    number(scene.objects(), 0);
    // Templates count from 1 << 30, so that the first template (1073741824) is not taken for the
    // first scene object (0).
    number(scene.templates(), kTemplateBit);
  }

  // Gives -1 for null and -2 for a pointer that has no number, which is a destroyed object or one
  // under an overlay. The pointer is just looked up, never followed, so it may dangle.
  std::int32_t object(const GameObject* o) const {
    if (!o) return -1;
    auto it = objects_.find(o);
    return it == objects_.end() ? -2 : it->second;
  }
  std::int32_t transform(const Transform* t) const {
    if (!t) return -1;
    auto it = transforms_.find(t);
    return it == transforms_.end() ? -2 : it->second;
  }
  // The owner's place and the component's index on it.
  std::pair<std::int32_t, std::int32_t> component(const Component* c) const {
    if (!c) return {-1, 0};
    auto it = components_.find(c);
    return it == components_.end() ? std::pair{-2, 0} : it->second;
  }

 private:
  static constexpr std::int32_t kTemplateBit = 1 << 30;

  void number(const std::vector<std::unique_ptr<GameObject>>& list, std::int32_t base) {
    std::int32_t place = base;
    for (const auto& object : list) {
      const GameObject* o = object.get();
      // Skipped before the place is counted: in a list of A, an overlay and B, B gets 1, as it
      // would without the overlay.
      if (overlay(*o)) continue;
      objects_[o] = place;
      transforms_[&o->transform()] = place;
      const auto& components = o->components();
      for (std::size_t k = 0; k < components.size(); ++k)
        components_[components[k].get()] = {place, static_cast<std::int32_t>(k)};
      ++place;
    }
  }

  static bool overlay(const GameObject& o) {
    const GameObject* root = &o;
    while (root->parent()) root = root->parent();
    return root->compare_tag(kOverlayTag);
  }

  std::unordered_map<const GameObject*, std::int32_t> objects_;
  std::unordered_map<const Transform*, std::int32_t> transforms_;
  std::unordered_map<const Component*, std::pair<std::int32_t, std::int32_t>> components_;
};

// The field's kind decides the type its address is cast to, so the two must agree. A new kind
// needs a case here, or its fields add nothing to the hash.
void hash_field(Hasher& h, const FieldInfo& field, Component& c, const Places& places) {
  void* p = field.address(c);
  switch (field.kind) {
    case FieldKind::Float:
      return h.f32(*static_cast<float*>(p));
    case FieldKind::Int:
      return h.i32(*static_cast<int*>(p));
    case FieldKind::Bool:
      return h.flag(*static_cast<bool*>(p));
    case FieldKind::Vec2:
      return h.vec2(*static_cast<Vec2*>(p));
    case FieldKind::Vec3:
      return h.vec3(*static_cast<Vec3*>(p));
    case FieldKind::String:
      return h.text(*static_cast<std::string*>(p));
    case FieldKind::Object:
      return h.i32(places.object(*static_cast<GameObject**>(p)));
    case FieldKind::Transform:
      return h.i32(places.transform(*static_cast<Transform**>(p)));
    case FieldKind::ComponentRef: {
      const auto [owner, index] = places.component(*static_cast<Component**>(p));
      h.i32(owner);
      return h.i32(index);
    }
    case FieldKind::ObjectArray: {
      const auto& list = *static_cast<std::vector<GameObject*>*>(p);
      // The size keeps an empty list (0) apart from a list with one null entry (1, then -1).
      h.u64(list.size());
      for (const GameObject* o : list) h.i32(places.object(o));
      return;
    }
  }
}

// The body as Box2D holds it, in its own units.
void hash_body(Hasher& h, const Body2D& body) {
  const b2Body* b = body.handle();
  // The flag tells a component that has no Box2D body from one whose body lies at the origin.
  h.flag(b != nullptr);
  if (!b) return;
  h.f32(b->GetPosition().x);
  h.f32(b->GetPosition().y);
  h.f32(b->GetAngle());
  h.f32(b->GetLinearVelocity().x);
  h.f32(b->GetLinearVelocity().y);
  h.f32(b->GetAngularVelocity());
  h.flag(b->IsAwake());
  h.flag(b->IsEnabled());
}

std::uint64_t hash_object(const GameObject& o, const Places& places) {
  Hasher h;
  h.text(o.name());
  h.text(o.tag());
  h.flag(o.active_self());
  h.flag(o.active_in_scene());
  h.flag(o.destroy_requested());
  // The parent's place is part of the hash, so moving an object under another parent shows even if
  // its world transform stays the same.
  h.i32(places.object(o.parent()));
  const Transform& t = o.transform();
  h.vec3(t.position());
  h.f32(t.rotation());
  h.vec3(t.world_scale());
  for (const auto& c : o.components()) {
    // A component without class info still takes its turn, with an empty name and no fields; its
    // body or script state is hashed all the same.
    const ClassInfo* info = class_of(*c);
    h.text(info ? info->name : std::string());
    if (const auto* body = dynamic_cast<const Body2D*>(c.get())) hash_body(h, *body);
    if (const auto* script = dynamic_cast<const Script*>(c.get())) h.flag(script->started());
    if (info)
      for (const FieldInfo& field : info->fields) hash_field(h, field, *c, places);
  }
  return h.value();
}

const GameObject& root_of(const GameObject& o) {
  const GameObject* r = &o;
  while (r->parent()) r = r->parent();
  return *r;
}

bool outside_state(const GameObject& root) {
  return root.compare_tag(kFrontEndTag) || root.compare_tag(kOverlayTag);
}

std::uint64_t hash_delayed_calls(const Scene& scene, const Places& places) {
  Hasher h;
  // Calls are hashed in the order the scheduler hands them out, so two pending calls that swap
  // places change the result.
  scene.scheduler().for_each_pending(
      [&](double due, const Component& s, const std::string& method) {
        h.f64(due);
        const auto [owner, index] = places.component(&s);
        h.i32(owner);
        h.i32(index);
        h.text(method);
      });
  return h.value();
}

std::uint64_t hash_time(const Time& time) {
  Hasher h;
  h.f64(time.game);
  h.f64(time.real);
  h.f32(time.delta);
  return h.value();
}

std::uint64_t hash_stored_values(const Scene& scene) {
  Hasher h;
  // A scene with no store hashes like one whose store is empty.
  if (const Store* store = scene.find_service<Store>())
    for (const auto& [key, value] : store->values()) {
      h.text(key);
      h.i32(value);
    }
  return h.value();
}

}  // namespace

StateHash hash_state(const Scene& scene) {
  const Places places(scene);
  StateHash out;
  std::unordered_map<const GameObject*, Hasher> roots;
  std::map<std::string, int> repeats;
  for (const auto& o : scene.objects()) {
    if (outside_state(root_of(*o))) continue;
    if (!o->parent()) {
      // The first object of a name keeps it plain and later ones get their count: three objects
      // named Box become Box, Box#2 and Box#3.
      const int n = ++repeats[o->name()];
      out.parts.push_back({n == 1 ? o->name() : o->name() + "#" + std::to_string(n), 0});
      roots[o.get()];
    }
    // Objects are fed in scene order. The lookup starts a hasher when there is none yet, so a
    // child may stand before its top-level object in the list.
    roots[&root_of(*o)].u64(hash_object(*o, places));
  }
  std::size_t part = 0;
  // The part hashes can be read only now that all children are in. This walk must pick the same
  // objects in the same order as the one above, or hashes land under the wrong names.
  for (const auto& o : scene.objects())
    if (!o->parent() && !outside_state(*o)) out.parts[part++].hash = roots[o.get()].value();
  out.parts.push_back({"time", hash_time(scene.time())});
  out.parts.push_back({"delayed calls", hash_delayed_calls(scene, places)});
  out.parts.push_back({"stored values", hash_stored_values(scene)});
  Hasher total;
  // Part names are not fed here; an object's own name is already in its hash.
  for (const StatePart& p : out.parts) total.u64(p.hash);
  out.total = total.value();
  return out;
}

std::string to_hex(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

// Upper-case digits are refused. On a wrong length `value` is left as it was, but on a bad digit
// it has already been overwritten.
bool from_hex(const std::string& text, std::uint64_t& value) {
  if (text.size() != 16) return false;
  value = 0;
  for (char c : text) {
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return false;
    value = value << 4 | static_cast<std::uint64_t>(digit);
  }
  return true;
}

}  // namespace kb
