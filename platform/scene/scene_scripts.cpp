// The scene's work on its scripts and its component classes: keeping the scripts in scene
// order, starting them, and copying components for a clone.
#include <algorithm>

#include "platform/scene/scene.hpp"

namespace kb {

void Scene::track_script(Component& component) {
  if (SceneScript* s = component.as_scene_script()) {
    s->scene_order_ = scripts_tracked_++;
    s->waiting_ = true;
    scripts_.push_back(s);
    woken_.push_back(s);
    ++changes_;
  }
}

void Scene::wake_scripts(const GameObject& object) {
  for (const auto& c : object.components())
    if (SceneScript* s = c->as_scene_script(); s && s->waiting_) woken_.push_back(s);
}

void Scene::start_pending() {
  // The woken scripts start in scene order, each if its object is still active in the scene
  // when its turn comes. A start may wake others: those after it in scene order (the scripts of
  // the objects it creates among them) start in this look, those before it in the next.
  const auto before = [](const SceneScript* a, const SceneScript* b) {
    return a->scene_order_ < b->scene_order_;
  };
  std::vector<SceneScript*> turn;
  std::size_t next = 0;
  while (true) {
    const auto later = std::partition(woken_.begin(), woken_.end(), [&](const SceneScript* s) {
      return next > 0 && s->scene_order_ <= turn[next - 1]->scene_order_;
    });
    if (later != woken_.end()) {
      turn.insert(turn.end(), later, woken_.end());
      woken_.erase(later, woken_.end());
      const auto rest = turn.begin() + static_cast<std::ptrdiff_t>(next);
      std::sort(rest, turn.end(), before);
      turn.erase(std::unique(rest, turn.end()), turn.end());
    }
    if (next == turn.size()) return;
    SceneScript* s = turn[next++];
    if (!s->waiting_ || s->object().destroy_requested() || !s->object().active_in_scene()) continue;
    s->waiting_ = false;
    s->run_start();
    started_.insert(std::upper_bound(started_.begin(), started_.end(), s, before), s);
    ++started_changes_;
  }
}

void Scene::forget_destroyed_scripts() {
  auto gone = [](SceneScript* s) { return s->object().destroy_requested(); };
  scripts_.erase(std::remove_if(scripts_.begin(), scripts_.end(), gone), scripts_.end());
  const auto started_kept = std::remove_if(started_.begin(), started_.end(), gone);
  if (started_kept != started_.end()) ++started_changes_;
  started_.erase(started_kept, started_.end());
  woken_.erase(std::remove_if(woken_.begin(), woken_.end(), gone), woken_.end());
}

std::unique_ptr<Component> Scene::copy_component(const Component& original) const {
  return classes_->copy(original);
}

void Scene::remap_references(GameObject& root, const CloneMap& map) const {
  for (const auto& c : root.components()) {
    classes_->remap_fields(*c, map);
    c->remap(map);
  }
  for (GameObject* child : root.children()) remap_references(*child, map);
}

}  // namespace kb
