/*
 * Assembles an engine-only scene for tests. The registry is filled first, the scene is built on it
 * and the loop on the scene, so the members must stay declared in that order. The constructor then
 * sets the load options and services that later loads and frames use. Scenes from a file or from
 * text go through the same loader.
 */
#include "tests/support/bare_scene.hpp"

#include "platform/ads/ads.hpp"
#include "platform/animation/animation.hpp"
#include "platform/assets/json_text.hpp"
#include "platform/assets/tiled.hpp"
#include "platform/audio/audio.hpp"
#include "platform/classes/classes.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/physics.hpp"
#include "platform/store/memory_store.hpp"

namespace kb::test {

namespace {

std::unique_ptr<Registry> make_registry(const std::function<void(Registry&)>& register_extra) {
  auto r = std::make_unique<Registry>();
  register_engine_classes(*r);
  // The default argument is an empty function, and calling one would throw.
  if (register_extra) register_extra(*r);
  return r;
}

}  // namespace

BareScene::BareScene(const std::function<void(Registry&)>& register_extra)
    : registry_(make_registry(register_extra)),
      scene_(std::make_unique<Scene>(*registry_)),
      loop_(*scene_) {
  load_options_.map_reader = read_tiled_map;
  load_options_.readers = engine_json_readers();
  scene_->emplace_service<PhysicsWorld>();
  scene_->emplace_service<Input>();
  // Registered under the Store interface, so lookups by Store find the in-memory one.
  scene_->emplace_service_as<Store, MemoryStore>();
  scene_->emplace_service<AnimationSystem>();
  scene_->emplace_service<AudioListener>();
  scene_->emplace_service<Adverts>(scene_->time());
}

BareScene::~BareScene() = default;

void BareScene::load(const std::filesystem::path& scene_file) {
  load_scene_json(*scene_, read_json_file(scene_file, "scene"), scene_file.string(),
                  scene_file.parent_path(), load_options_);
}

void BareScene::load_json(const std::string& json_text, const std::string& name) {
  // Text has no folder of its own, so the current directory takes the place of the scene file's
  // parent.
  load_scene_json(*scene_, parse_json(json_text, name), name, ".", load_options_);
}

void BareScene::run(int frames, float frame_time) {
  for (int i = 0; i < frames; ++i) frame(frame_time);
}

GameObject* BareScene::object(const std::string& name) const {
  // With duplicate names, the first in scene order wins.
  for (const auto& o : scene_->objects())
    if (o->name() == name) return o.get();
  return nullptr;
}

}  // namespace kb::test
