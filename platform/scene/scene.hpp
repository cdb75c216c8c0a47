// platform/scene: objects, transforms, hierarchy, tags, names, clone, destroy, delayed calls.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/scene/math.hpp"
#include "platform/scene/scheduler.hpp"

namespace kb {

class GameObject;
class Scene;
class SceneScript;
class CloneMap;

// Run-time state that a copied component does not inherit: a clone makes its own on attach.
template <class T>
struct NotCopied {
  T value{};
  NotCopied() = default;
  NotCopied(const NotCopied&) {}
  NotCopied& operator=(const NotCopied&) { return *this; }
};

// A part of a scene object: a script, a 2D body, a sprite, an animation player...
// Components are copied when their object is cloned; a component that holds references to
// other objects outside the reflected fields remaps them in remap().
class Component {
 public:
  Component() = default;
  Component(const Component&) : object_(nullptr) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& object() const { return *object_; }
  Scene& scene() const;

  // The object joined the live scene (after loading or cloning), or left it (destroyed).
  virtual void on_attach() {}
  virtual void on_detach() {}
  // The object's activity in the scene changed (itself or a parent was switched).
  virtual void on_active_changed(bool /*active*/) {}
  // A script or the loader set the object's transform (or a parent's). A class that acts on it
  // says so in follows_transform(): a set reaches only the objects with such a component.
  virtual void on_transform_set() {}
  virtual bool follows_transform() const { return false; }
  // After a clone: references into the template now point at the clone's own objects.
  virtual void remap(const CloneMap& /*map*/) {}
  // The component as a script of the scene, or null.
  virtual SceneScript* as_scene_script() { return nullptr; }

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* object_ = nullptr;
};

// The scene's side of a script: a component the scene starts once, when its object is first
// active in the scene, and keeps in scene order. platform/script's Script implements it.
class SceneScript : public Component {
 public:
  SceneScript() = default;
  // A copy (a clone of its object) is a new script: it takes its own place when tracked.
  SceneScript(const SceneScript& other) : Component(other) {}

  // Starts the script if it has not started yet.
  virtual void run_start() = 0;
  SceneScript* as_scene_script() override { return this; }

 private:
  friend class Scene;
  std::uint64_t scene_order_ = 0;  // its place among the scene's scripts, given when tracked
  bool waiting_ = false;           // tracked and not started yet
};

// The scene's side of the class registry: what a clone needs of a component's class.
// platform/script's Registry implements it.
class ComponentClasses {
 public:
  virtual ~ComponentClasses() = default;
  // A copy of the component, of its own class.
  virtual std::unique_ptr<Component> copy(const Component& original) const = 0;
  // Points the component's reflected references into a clone at the clone's own objects.
  virtual void remap_fields(Component& component, const CloneMap& map) const = 0;
};

// Placement of a scene object: local position, rotation about z in degrees and local scale,
// relative to the parent (the world for a top-level object).
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  GameObject& object() const { return *owner_; }

  Vec3 position() const;
  void set_position(Vec3 world);
  float rotation() const;
  void set_rotation(float world_degrees);
  Vec3 local_position() const { return local_position_; }
  void set_local_position(Vec3 p);
  float local_rotation() const { return local_rotation_; }
  void set_local_rotation(float degrees);
  Vec3 local_scale() const { return local_scale_; }
  void set_local_scale(Vec3 s);
  Vec3 world_scale() const;
  // The world direction of the object's own x axis, a unit vector.
  Vec2 right() const { return direction_of(rotation()); }
  void move_along_x(float distance);

  // Used by the physics room to write where the body ended up, without echoing it back.
  void set_world_from_body(Vec2 position, float degrees);

 private:
  friend class GameObject;
  friend class Scene;
  // A world position in the parent's frame (the world's for a top-level object).
  Vec3 to_local(Vec3 world) const;
  void notify_set();
  // Every write to a transform of the scene says so, which ends what every transform kept.
  void changed();
  std::uint64_t changes_now() const;

  GameObject* owner_;
  Vec3 local_position_;
  float local_rotation_ = 0;
  Vec3 local_scale_{1, 1, 1};
  // The world placement of a child as last worked out, with the scene's count of transform
  // changes then: while no transform changes (a frame's drawing, its touch areas), each parent
  // is worked out once, and the answer is the one the sums would give again.
  static constexpr std::uint64_t kNever = static_cast<std::uint64_t>(-1);
  mutable std::uint64_t position_seen_ = kNever;
  mutable std::uint64_t rotation_seen_ = kNever;
  mutable std::uint64_t scale_seen_ = kNever;
  mutable Vec3 world_position_;
  mutable float world_rotation_ = 0;
  mutable Vec3 world_scale_;
};

class GameObject {
 public:
  GameObject(Scene& scene, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  bool compare_tag(const std::string& tag) const { return tag_ == tag; }

  bool active_self() const { return active_self_; }
  // Itself and every parent active.
  bool active_in_scene() const { return active_in_scene_; }
  void set_active(bool active);

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  void set_parent(GameObject* parent);
  GameObject* find_child(const std::string& name) const;
  // The object below this one at a path of child names separated by '/' ("" is this object), or
  // null. On a miss, `missing` (if given) says which object lacks which child.
  GameObject* find_path(const std::string& path, std::string* missing = nullptr);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  Scene& scene() const { return *scene_; }
  bool is_template() const { return is_template_; }
  bool live() const { return live_; }
  bool destroy_requested() const { return destroy_requested_; }

  // The first component of that type, or null. Renderers and scripts ask every frame: the
  // answer is looked for once per type and kept until a component is added.
  template <class C>
  C* get() const {
    const std::type_info* type = &typeid(C);
    for (const auto& [t, c] : found_)
      if (t == type) return static_cast<C*>(c);
    C* found = nullptr;
    for (auto c = components_.begin(); !found && c != components_.end(); ++c)
      found = dynamic_cast<C*>(c->get());
    found_.emplace_back(type, found);
    return found;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component& add(std::unique_ptr<Component> component);
  template <class C, class... A>
  C& add(A&&... args) {
    return static_cast<C&>(add(std::make_unique<C>(std::forward<A>(args)...)));
  }

  // A path of names from the top-level object, for messages.
  std::string path() const;
  // Whether a component of this object or of one under it follows the transform's sets.
  bool transform_followed() const;

 private:
  friend class Scene;
  void refresh_activity(bool parent_active);
  // The tree under this object changed (a component, a child): it and its parents look again.
  void forget_followers();

  Scene* scene_;
  std::string name_;
  std::string tag_;
  bool active_self_ = true;
  bool active_in_scene_ = true;
  bool is_template_ = false;
  bool live_ = false;
  bool destroy_requested_ = false;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  mutable std::vector<std::pair<const std::type_info*, void*>> found_;
  // transform_followed() as last worked out: -1 not known, 0 no, 1 yes.
  mutable std::int8_t followed_ = -1;
};

// Switches an object that the scene may have left unset: null does nothing.
inline void set_active(GameObject* object, bool active) {
  if (object) object->set_active(active);
}

// Maps the objects and components of a template tree to those of its clone.
class CloneMap {
 public:
  GameObject* object(GameObject* original) const;
  Component* component(Component* original) const;
  template <class C>
  C* component(C* original) const {
    return static_cast<C*>(component(static_cast<Component*>(original)));
  }
  void add(GameObject* from, GameObject* to);

 private:
  std::unordered_map<const GameObject*, GameObject*> objects_;
};

// Time as the scripts see it. real_delta is the frame time as it came; delta the game's part of
// it, clamped by the loop; game time stops while paused.
struct Time {
  float delta = 0;
  double game = 0;
  double real = 0;
  float real_delta = 0;
};

// Extra per-frame work that the loop drives: the physics step, the animation players.
class System {
 public:
  virtual ~System() = default;
  virtual void fixed_step(float /*dt*/) {}
  virtual void advance(float /*dt*/) {}
  virtual void end_frame() {}
  // Every frame, paused or not, with the wall-clock frame time (adverts wait in real time).
  virtual void real_frame(float /*frame_time*/) {}
};

// The one running scene: its live objects in load order, its templates, its services.
class Scene {
 public:
  // `classes` is the registry as the scene uses it; platform/script's registry_of() gives the
  // loaders and scripts the whole registry behind it.
  explicit Scene(const ComponentClasses& classes);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const ComponentClasses& classes() const { return *classes_; }
  Scheduler& scheduler() { return scheduler_; }
  const Scheduler& scheduler() const { return scheduler_; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }

  // A new live object (top level, or under parent). Components join it with add().
  GameObject& create(std::string name, GameObject* parent = nullptr);
  // A new template object: not live, never updated, only cloned.
  GameObject& create_template(std::string name, GameObject* parent = nullptr);
  // Makes a created tree live: its components are attached, its scripts wait for start.
  void attach(GameObject& root);

  // A copy of a tree, not yet live; references inside it point at the copy's own objects.
  GameObject& copy(const GameObject& original, GameObject* parent, bool as_template);
  // A copy of a template (or live) tree as a new top-level live object.
  GameObject& instantiate(const GameObject& original, Vec3 position, float rotation);
  // Carried out at the end of the frame, with every child.
  void destroy(GameObject& object);

  GameObject* find_with_tag(const std::string& tag) const;
  GameObject* find_with_name(const std::string& name) const;
  GameObject* find_template(const std::string& name) const;
  void add_template_root(GameObject& root, const std::string& name);
  const std::unordered_map<std::string, GameObject*>& template_roots() const {
    return template_roots_;
  }

  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  // How many objects have left the scene (destroyed) so far: while it stands still, an object
  // once found among objects() is still there.
  std::uint64_t objects_removed() const { return objects_removed_; }
  // The live objects active in the scene, in scene order: what a frame draws, hears and touches.
  // Made again only after a change; valid until the next change to the scene.
  const std::vector<GameObject*>& active_objects() const;
  // Of those, the ones with a component of type C: what the front ends look for every frame
  // (canvases, buttons, the view's framing). Made again only after a change, as above.
  template <class C>
  const std::vector<GameObject*>& active_objects_with() const {
    ActiveWith& kept = active_with(typeid(C));
    if (kept.changes_seen != changes_) {
      kept.changes_seen = changes_;
      kept.objects.clear();
      for (GameObject* o : active_objects())
        if (o->get<C>()) kept.objects.push_back(o);
    }
    return kept.objects;
  }
  const std::vector<std::unique_ptr<GameObject>>& templates() const { return templates_; }
  const std::vector<SceneScript*>& scripts() const { return scripts_; }
  // The scripts that have started, in scene order: the only ones a frame's passes may call.
  const std::vector<SceneScript*>& started_scripts() const { return started_; }
  // Counts the changes to started_scripts(): a list made of it is good while this stands still.
  std::uint64_t started_scripts_changes() const { return started_changes_; }

  // Starts every waiting script whose object is active in the scene.
  void start_pending();
  // Carries out the destroys requested this frame.
  void end_frame();

  // A service found by its own type, or by the interface it is registered as:
  // emplace_service<MemoryStore>() is found as MemoryStore, emplace_service_as<Store,
  // MemoryStore>() as Store.
  template <class S, class... A>
  S& emplace_service(A&&... args) {
    return emplace_service_as<S, S>(std::forward<A>(args)...);
  }
  template <class Interface, class S, class... A>
  S& emplace_service_as(A&&... args) {
    auto holder = std::make_shared<S>(std::forward<A>(args)...);
    S& ref = *holder;
    set_service(typeid(Interface), std::shared_ptr<Interface>(holder, &ref));
    if constexpr (std::is_base_of_v<System, S>) systems_.push_back(&ref);
    return ref;
  }
  template <class S>
  S* find_service() const {
    return static_cast<S*>(find_service(typeid(S)));
  }
  template <class S>
  S& service() const {
    if (S* s = find_service<S>()) return *s;
    throw_missing_service(typeid(S).name());
  }
  const std::vector<System*>& systems() const { return systems_; }

 private:
  friend class GameObject;
  friend class Transform;
  [[noreturn]] static void throw_missing_service(const char* name);
  void set_service(const std::type_info& type, std::shared_ptr<void> service);
  void* find_service(const std::type_info& type) const;
  GameObject& make_object(std::string name, GameObject* parent, bool is_template);
  GameObject& copy_tree(const GameObject& original, GameObject* parent, CloneMap& map,
                        bool as_template);
  // The scene's work on its scripts and its component classes (scene_scripts.cpp).
  void track_script(Component& component);
  // The object became active in the scene: its waiting scripts may start.
  void wake_scripts(const GameObject& object);
  void forget_destroyed_scripts();
  std::unique_ptr<Component> copy_component(const Component& original) const;
  // Points the reflected references of a copied tree at the copy's own objects.
  void remap_references(GameObject& root, const CloneMap& map) const;
  void mark_destroyed(GameObject& object);

  const ComponentClasses* classes_;
  Time time_;
  Scheduler scheduler_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<std::unique_ptr<GameObject>> templates_;
  std::unordered_map<std::string, GameObject*> template_roots_;
  std::vector<SceneScript*> scripts_;
  std::vector<SceneScript*> started_;
  // The waiting scripts that may start: those tracked, or whose object became active in the
  // scene, since the last look. A waiting script not among them is still switched off.
  std::vector<SceneScript*> woken_;
  std::uint64_t started_changes_ = 0;
  // Counts the changes to which objects are live and active in the scene, to their components
  // and to the scripts tracked: active_objects() and active_objects_with() walk the scene only
  // after one.
  std::uint64_t changes_ = 0;
  // Counts the writes to the transforms of its objects: what a transform kept is good while it
  // stands still.
  std::uint64_t transform_changes_ = 0;
  mutable std::uint64_t changes_seen_by_active_ = static_cast<std::uint64_t>(-1);
  mutable std::vector<GameObject*> active_;
  struct ActiveWith {
    const std::type_info* type = nullptr;
    std::uint64_t changes_seen = static_cast<std::uint64_t>(-1);
    std::vector<GameObject*> objects;
  };
  // Each list keeps its place while others join: a caller may walk one while asking another.
  ActiveWith& active_with(const std::type_info& type) const;
  mutable std::vector<std::unique_ptr<ActiveWith>> active_with_;
  std::uint64_t scripts_tracked_ = 0;  // gives each script its place in scene order
  std::vector<GameObject*> to_destroy_;
  std::uint64_t objects_removed_ = 0;
  // A handful, looked for by scripts every frame: a short list compared by type, where a map
  // would hash the type's name at each look.
  std::vector<std::pair<const std::type_info*, std::shared_ptr<void>>> services_;
  std::vector<System*> systems_;
};

}  // namespace kb
