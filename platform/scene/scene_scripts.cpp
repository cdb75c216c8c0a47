// The scene's work on its scripts and its component classes: keeping the scripts in scene
// order, starting them, and copying components for a clone.
#include <algorithm>

#include "platform/scene/scene.hpp"

namespace kb {

void Scene::track_script(Component& component) {
  if (auto* s = dynamic_cast<SceneScript*>(&component)) {
    s->scene_order_ = scripts_tracked_++;
    scripts_.push_back(s);
    pending_start_.push_back(s);
    ++changes_;
  }
}

void Scene::start_pending() {
  // Nothing became active and no script joined since the last look: none can start. A change
  // made by a start during this look is one to look again for.
  if (changes_ == changes_seen_by_start_) return;
  changes_seen_by_start_ = changes_;
  // A start may create objects whose scripts join the list: walk it by index.
  std::vector<SceneScript*> waiting;
  for (std::size_t i = 0; i < pending_start_.size(); ++i) {
    SceneScript* s = pending_start_[i];
    if (s->object().destroy_requested()) continue;
    if (s->object().active_in_scene()) {
      s->run_start();
      const auto before = [](const SceneScript* a, const SceneScript* b) {
        return a->scene_order_ < b->scene_order_;
      };
      started_.insert(std::upper_bound(started_.begin(), started_.end(), s, before), s);
      ++started_changes_;
    } else {
      waiting.push_back(s);
    }
  }
  pending_start_ = std::move(waiting);
}

void Scene::forget_destroyed_scripts() {
  auto gone = [](SceneScript* s) { return s->object().destroy_requested(); };
  scripts_.erase(std::remove_if(scripts_.begin(), scripts_.end(), gone), scripts_.end());
  const auto started_kept = std::remove_if(started_.begin(), started_.end(), gone);
  if (started_kept != started_.end()) ++started_changes_;
  started_.erase(started_kept, started_.end());
  pending_start_.erase(std::remove_if(pending_start_.begin(), pending_start_.end(), gone),
                       pending_start_.end());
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
