/*
 * Keeps a tree of objects whose world placement and activity follow from their parents, and copies
 * or removes whole subtrees. A write to a transform raises one counter in the scene; world values
 * are worked out from the parent on demand and kept until that counter moves. The scene owns its
 * objects in flat lists, while parent and child links are plain pointers. An object starts idle,
 * becomes live through attach(), and leaves in end_frame() after destroy() has queued it. A second
 * counter tells the cached lists of active objects when to be rebuilt.
 */
#include "platform/scene/scene.hpp"

#include <algorithm>
#include <stdexcept>

namespace kb {

Scene& Component::scene() const {
  return object_->scene();
}

// ---- Transform ----

void Transform::changed() {
  // The count is shared by the whole scene, so one write makes the kept world values of all its
  // objects stale, and a parent need not walk its children to reach them.
  ++owner_->scene().transform_changes_;
}

std::uint64_t Transform::changes_now() const {
  return owner_->scene().transform_changes_;
}

Vec3 Transform::position() const {
  const GameObject* parent = owner_->parent();
  if (!parent) return local_position_;
  const std::uint64_t now = changes_now();
  if (position_seen_ == now) return world_position_;
  const Transform& pt = parent->transform();
  const Vec3 ps = pt.world_scale();
  // Scale comes first, then rotation, and the parent's position last. With the parent at x 10,
  // scale 2 and turned 180 degrees, a local x of 3 becomes 6, then -6, then world x 4.
  const Vec2 offset = rotate({local_position_.x * ps.x, local_position_.y * ps.y}, pt.rotation());
  const Vec3 pp = pt.position();
  world_position_ = {pp.x + offset.x, pp.y + offset.y, pp.z + local_position_.z * ps.z};
  position_seen_ = now;
  return world_position_;
}

Vec3 Transform::to_local(Vec3 world) const {
  const GameObject* parent = owner_->parent();
  if (!parent) return world;
  const Transform& pt = parent->transform();
  const Vec3 ps = pt.world_scale();
  const Vec3 pp = pt.position();
  // Undoes position() in reverse order: for the same parent, world x 4 minus 10 is -6, turned back
  // is 6, and divided by 2 is local x 3.
  const Vec2 offset = rotate({world.x - pp.x, world.y - pp.y}, -pt.rotation());
  // A parent scale of 0 puts every local value of that axis at one point, so none can be
  // recovered; 0 keeps infinities and NaN out of the local position.
  auto safe_div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {safe_div(offset.x, ps.x), safe_div(offset.y, ps.y), safe_div(world.z - pp.z, ps.z)};
}

void Transform::set_position(Vec3 world) {
  set_local_position(to_local(world));
}

float Transform::rotation() const {
  const GameObject* parent = owner_->parent();
  if (!parent) return local_rotation_;
  const std::uint64_t now = changes_now();
  if (rotation_seen_ == now) return world_rotation_;
  // Angles are summed without wrapping: a parent at 350 and a local 20 give 370, not 10.
  // set_rotation() subtracts the same way, so the two agree.
  world_rotation_ = parent->transform().rotation() + local_rotation_;
  rotation_seen_ = now;
  return world_rotation_;
}

void Transform::set_rotation(float world_degrees) {
  const GameObject* parent = owner_->parent();
  set_local_rotation(parent ? world_degrees - parent->transform().rotation() : world_degrees);
}

void Transform::set_local_position(Vec3 p) {
  local_position_ = p;
  changed();
  notify_set();
}

void Transform::set_local_rotation(float degrees) {
  local_rotation_ = degrees;
  changed();
  notify_set();
}

void Transform::set_local_scale(Vec3 s) {
  local_scale_ = s;
  changed();
  notify_set();
}

Vec3 Transform::world_scale() const {
  const GameObject* parent = owner_->parent();
  if (!parent) return local_scale_;
  const std::uint64_t now = changes_now();
  if (scale_seen_ == now) return world_scale_;
  const Vec3 ps = parent->transform().world_scale();
  // Scales multiply axis by axis whatever the local rotation is, so a turned child under an
  // unevenly scaled parent stretches along its own axes and is not skewed.
  world_scale_ = {ps.x * local_scale_.x, ps.y * local_scale_.y, ps.z * local_scale_.z};
  scale_seen_ = now;
  return world_scale_;
}

void Transform::move_along_x(float distance) {
  const Vec2 d = right() * distance;
  const Vec3 p = position();
  set_position({p.x + d.x, p.y + d.y, p.z});
}

void Transform::set_world_from_body(Vec2 position, float degrees) {
  // A 2D position has no depth, so the current world z fills the gap; only x and y of the result
  // are stored, which leaves the local z untouched.
  const Vec3 local = to_local({position.x, position.y, this->position().z});
  local_position_.x = local.x;
  local_position_.y = local.y;
  const GameObject* parent = owner_->parent();
  local_rotation_ = parent ? degrees - parent->transform().rotation() : degrees;
  changed();
}

namespace {

// Every set of a transform reaches the components of the object and of its children that
// follow it; no allocation, since scripts move objects every frame. A tree with none (the
// displays that the camera carries, most shots) is passed over whole.
void notify_tree(const GameObject& object) {
  if (!object.transform_followed()) return;
  // These loops walk the object's own vectors, so on_transform_set() must not add components here
  // or move objects in or out of this tree.
  for (const auto& c : object.components()) c->on_transform_set();
  for (const GameObject* child : object.children()) notify_tree(*child);
}

}  // namespace

void Transform::notify_set() {
  notify_tree(*owner_);
}

// ---- GameObject ----

bool GameObject::transform_followed() const {
  if (followed_ < 0) {
    // Every child is asked, so that each one under a known answer is known too.
    bool followed = std::any_of(components_.begin(), components_.end(),
                                [](const auto& c) { return c->follows_transform(); });
    // The call stands left of the ||; the other way round, one true answer would skip the
    // remaining children.
    for (const GameObject* child : children_) followed = child->transform_followed() || followed;
    followed_ = followed ? 1 : 0;
  }
  return followed_ == 1;
}

void GameObject::forget_followers() {
  // An answer depends on the object and what is below it, so only the way up to the root goes
  // stale; siblings and children keep theirs.
  for (GameObject* o = this; o; o = o->parent_) o->followed_ = -1;
}

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::set_active(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  // Under an inactive parent the new flag has no effect yet: it counts once the parent is switched
  // on and refreshes its children.
  refresh_activity(parent_ ? parent_->active_in_scene_ : true);
}

void GameObject::refresh_activity(bool parent_active) {
  const bool now = parent_active && active_self_;
  if (now == active_in_scene_) return;
  active_in_scene_ = now;
  ++scene_->changes_;
  // active_in_scene_ is already written, so the callbacks read the new state. Waking only queues
  // the scripts; start_pending() runs them later.
  if (live_ && now) scene_->wake_scripts(*this);
  if (live_)
    for (const auto& c : components_) c->on_active_changed(now);
  for (GameObject* child : children_) child->refresh_activity(now);
}

// Local values are kept, not the world placement: a child at local x 1 under an unturned, unscaled
// parent at x 10 goes from world 11 to 1 when the parent becomes null. The new parent must not be
// this object or one below it, because walks up parent_ end only at a null.
void GameObject::set_parent(GameObject* parent) {
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_->forget_followers();
  }
  parent_ = parent;
  transform_.changed();
  if (parent_) {
    parent_->children_.push_back(this);
    parent_->forget_followers();
  }
  refresh_activity(parent_ ? parent_->active_in_scene_ : true);
}

GameObject* GameObject::find_child(const std::string& child_name) const {
  for (GameObject* c : children_)
    if (c->name_ == child_name) return c;
  return nullptr;
}

GameObject* GameObject::find_path(const std::string& path, std::string* missing) {
  GameObject* object = this;
  for (std::size_t start = 0; !path.empty() && start <= path.size();) {
    // For "a/b" the names are cut at 0 to 1 and 2 to 3, then start is 4, past the size, and the
    // loop ends. A trailing slash leaves one more, empty name to look for.
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string name = path.substr(start, end - start);
    GameObject* child = object->find_child(name);
    if (!child) {
      if (missing) *missing = "'" + object->path() + "' has no child named '" + name + "'";
      return nullptr;
    }
    object = child;
    start = end + 1;
  }
  return object;
}

Component& GameObject::add(std::unique_ptr<Component> component) {
  component->object_ = this;
  components_.push_back(std::move(component));
  // found_ keeps misses as well, so a type once asked for in vain would stay null after its
  // component is added.
  found_.clear();
  forget_followers();
  Component& added = *components_.back();
  if (live_) {
    ++scene_->changes_;
    scene_->track_script(added);
    added.on_attach();
  }
  return added;
}

std::string GameObject::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

// ---- CloneMap ----

GameObject* CloneMap::object(GameObject* original) const {
  if (!original) return nullptr;
  auto it = objects_.find(original);
  // A reference to something outside the copied tree is not in the map and stays as it is, so the
  // clone shares it with the original.
  return it == objects_.end() ? original : it->second;
}

Component* CloneMap::component(Component* original) const {
  if (!original) return nullptr;
  auto it = objects_.find(&original->object());
  if (it == objects_.end()) return original;
  const auto& from = original->object().components();
  const auto& to = it->second->components();
  // Components are matched by index, which works because copy_tree() copies them in order: the
  // third of the original answers to the third of the clone.
  for (std::size_t i = 0; i < from.size() && i < to.size(); ++i)
    if (from[i].get() == original) return to[i].get();
  return original;
}

void CloneMap::add(GameObject* from, GameObject* to) {
  objects_[from] = to;
}

// ---- Scene ----

Scene::Scene(const ComponentClasses& classes) : classes_(&classes) {}

Scene::~Scene() {
  // Components detach while the services still exist. The objects themselves die after this body,
  // so a component's destructor can no longer find a service.
  for (auto& o : objects_)
    if (o->live_)
      for (const auto& c : o->components_) c->on_detach();
  // Children before parents is not needed: objects hold no ownership of each other. The
  // services go last first, as members would.
  while (!services_.empty()) services_.pop_back();
}

void Scene::set_service(const std::type_info& type, std::shared_ptr<void> service) {
  for (auto& [t, s] : services_)
    if (*t == type) {
      s = std::move(service);
      return;
    }
  services_.emplace_back(&type, std::move(service));
}

void* Scene::find_service(const std::type_info& type) const {
  // A type's typeid is one object in a program: its address finds it without comparing names.
  for (const auto& [t, s] : services_)
    if (t == &type) return s.get();
  // Across shared libraries one type may have several type_info objects, so a miss by address is
  // tried again by equality.
  for (const auto& [t, s] : services_)
    if (*t == type) return s.get();
  return nullptr;
}

void Scene::throw_missing_service(const char* name) {
  throw std::logic_error(std::string("scene has no service ") + name);
}

GameObject& Scene::make_object(std::string name, GameObject* parent, bool is_template) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& ref = *object;
  ref.is_template_ = is_template;
  (is_template ? templates_ : objects_).push_back(std::move(object));
  if (parent) ref.set_parent(parent);
  return ref;
}

GameObject& Scene::create(std::string name, GameObject* parent) {
  return make_object(std::move(name), parent, false);
}

GameObject& Scene::create_template(std::string name, GameObject* parent) {
  return make_object(std::move(name), parent, true);
}

void Scene::add_template_root(GameObject& root, const std::string& name) {
  template_roots_[name] = &root;
}

GameObject* Scene::find_template(const std::string& name) const {
  auto it = template_roots_.find(name);
  return it == template_roots_.end() ? nullptr : it->second;
}

void Scene::attach(GameObject& object) {
  // A live object ends the walk for its children too, so an object later put under a live parent
  // needs its own attach().
  if (object.is_template_ || object.live_) return;
  object.live_ = true;
  ++changes_;
  for (const auto& c : object.components_) track_script(*c);
  for (const auto& c : object.components_) c->on_attach();
  for (GameObject* child : object.children_) attach(*child);
}

GameObject& Scene::copy_tree(const GameObject& original, GameObject* parent, CloneMap& map,
                             bool as_template) {
  GameObject& copy = make_object(original.name_, nullptr, as_template);
  copy.tag_ = original.tag_;
  copy.active_self_ = original.active_self_;
  // Starts as a top-level object would; set_parent() below then corrects it, and the children,
  // against the real parent.
  copy.active_in_scene_ = original.active_self_;
  copy.transform_.local_position_ = original.transform_.local_position_;
  copy.transform_.local_rotation_ = original.transform_.local_rotation_;
  copy.transform_.local_scale_ = original.transform_.local_scale_;
  copy.transform_.changed();
  if (parent) copy.set_parent(parent);
  map.add(const_cast<GameObject*>(&original), &copy);
  for (const auto& c : original.components_) {
    auto component = copy_component(*c);
    component->object_ = &copy;
    // Pushed directly and not through add(): the copy is not live, and its components get
    // on_attach() when attach() reaches them.
    copy.components_.push_back(std::move(component));
  }
  copy.forget_followers();
  for (const GameObject* child : original.children_) copy_tree(*child, &copy, map, as_template);
  return copy;
}

GameObject& Scene::copy(const GameObject& original, GameObject* parent, bool as_template) {
  CloneMap map;
  GameObject& root = copy_tree(original, parent, map, as_template);
  // Waits until the whole tree is copied, since a reference may point at an object that comes
  // later in it.
  remap_references(root, map);
  return root;
}

GameObject& Scene::instantiate(const GameObject& original, Vec3 position, float rotation) {
  GameObject& root = copy(original, nullptr, false);
  // Placed before attach(), so on_attach() already sees the final position; the scale stays that
  // of the original.
  root.transform_.local_position_ = position;
  root.transform_.local_rotation_ = rotation;
  root.transform_.changed();
  attach(root);
  return root;
}

void Scene::destroy(GameObject& object) {
  if (object.destroy_requested_ || object.is_template_) return;
  // Only this object is flagged now. Its children are flagged in end_frame(), and until then all
  // of them stay in the scene.
  object.destroy_requested_ = true;
  to_destroy_.push_back(&object);
}

const std::vector<GameObject*>& Scene::active_objects() const {
  if (changes_seen_by_active_ == changes_) return active_;
  changes_seen_by_active_ = changes_;
  active_.clear();
  for (const auto& o : objects_)
    if (o->live_ && o->active_in_scene_) active_.push_back(o.get());
  return active_;
}

Scene::ActiveWith& Scene::active_with(const std::type_info& type) const {
  for (const auto& kept : active_with_)
    if (kept->type == &type) return *kept;
  auto kept = std::make_unique<ActiveWith>();
  kept->type = &type;
  active_with_.push_back(std::move(kept));
  return *active_with_.back();
}

GameObject* Scene::find_with_tag(const std::string& tag) const {
  // Only live, active objects are searched, so one that is switched off or not yet attached is not
  // found; of several matches the first in scene order wins.
  for (GameObject* o : active_objects())
    if (o->tag_ == tag) return o;
  return nullptr;
}

GameObject* Scene::find_with_name(const std::string& name) const {
  for (GameObject* o : active_objects())
    if (o->name_ == name) return o;
  return nullptr;
}

void Scene::mark_destroyed(GameObject& object) {
  object.destroy_requested_ = true;
  for (GameObject* child : object.children_) mark_destroyed(*child);
}

void Scene::end_frame() {
  if (to_destroy_.empty()) return;
  for (GameObject* o : to_destroy_) mark_destroyed(*o);
  for (GameObject* o : to_destroy_)
    if (o->parent_ && !o->parent_->destroy_requested_) o->set_parent(nullptr);
  to_destroy_.clear();
  scheduler_.drop_destroyed();
  // Comes after the unlinking, which can make an object active and queue its scripts again.
  forget_destroyed_scripts();
  for (auto& o : objects_)
    if (o->destroy_requested_)
      for (const auto& c : o->components_) c->on_detach();
  // remove_if keeps the order of the survivors, and so the scene order.
  const auto kept = std::remove_if(objects_.begin(), objects_.end(),
                                   [](const auto& o) { return o->destroy_requested_; });
  objects_removed_ += static_cast<std::uint64_t>(objects_.end() - kept);
  objects_.erase(kept, objects_.end());
  ++changes_;
}

}  // namespace kb
