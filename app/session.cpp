/*
 * Ties one scene to what drives it: a registry of component classes, the scene's services, the
 * frame loop and the player's input. The constructor builds the scene on the registry and adds the
 * services, so that a load finds them in place. Both public loads end in load_doc, which may
 * remake the registry for the document's levels before the scene is read. From then on each frame
 * runs the loop first and then, if there is a recorder, tells it the same frame time; the recorder
 * writes to a stream that the session owns.
 */
#include "app/session.hpp"

#include <iostream>
#include <sstream>

#include "app/camera.hpp"
#include "app/message.hpp"
#include "game/registry.hpp"
#include "platform/ads/ads.hpp"
#include "platform/ads/interstitial.hpp"
#include "platform/animation/animation.hpp"
#include "platform/assets/json_text.hpp"
#include "platform/assets/levels.hpp"
#include "platform/assets/tiled.hpp"
#include "platform/audio/audio.hpp"
#include "platform/input/stick.hpp"
#include "platform/physics/physics.hpp"
#include "platform/replay/session_recorder.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/ui/ui.hpp"

namespace kb {

namespace {

// The engine's own component classes (bodies, colliders, players, UI), by their content names.
void register_platform_classes(Registry& r) {
  r.add<Body2D>("Body2D");
  r.add<Collider>("Collider");
  r.add<AnimationPlayer>("AnimationPlayer");
  r.add<Camera>("Camera");
  r.add<ViewFraming>("ViewFraming");
  r.add<ScreenCanvas>("ScreenCanvas");
  r.add<RectPlacement>("RectPlacement");
  r.add<SpriteDisplay>("SpriteDisplay");
  r.add<TextLabel>("TextLabel");
  r.add<Button>("Button");
  r.add<SoundSource>("SoundSource");
  r.add<OnScreenStick>("OnScreenStick");
  r.add<InterstitialService>("InterstitialService");
}

void say_on_stderr(const std::string& text) {
  message(std::cerr) << text << "\n";
}

// The engine's classes go in first, then the game's for this level plan, then the caller's own.
// This can run twice in a session, from the constructor and again from load_doc, so register_extra
// must cope with being called on a second registry.
std::unique_ptr<Registry> make_registry(const SessionOptions& options, const LevelPlan& levels) {
  auto r = std::make_unique<Registry>();
  register_platform_classes(*r);
  register_game_classes(*r, levels);
  if (options.register_extra) options.register_extra(*r);
  return r;
}

}  // namespace

Session::Session(const SessionOptions& options)
    : registry_(make_registry(options, options.levels)),
      scene_(std::make_unique<Scene>(*registry_)),
      loop_(*scene_),
      player_input_(*scene_, loop_),
      ads_settings_(options.ads_settings),
      options_(options),
      levels_(options.levels) {
  load_options_.map_reader = read_tiled_map;
  scene_->emplace_service<PhysicsWorld>();
  scene_->emplace_service<Input>();
  // Start values win over a save directory: with both given, the values go into a memory store and
  // no FileStore is made.
  if (options.start_values) {
    auto& store = scene_->emplace_service_as<Store, MemoryStore>();
    for (const auto& [key, value] : *options.start_values) store.write_int(key, value);
  } else if (options.save_dir.empty()) {
    scene_->emplace_service_as<Store, MemoryStore>();
  } else {
    scene_->emplace_service_as<Store, FileStore>(
        options.save_dir / "save.dat", options.store_log ? options.store_log : say_on_stderr,
        options.store_ops ? *options.store_ops : posix_file_ops());
  }
  scene_->emplace_service<AnimationSystem>();
  scene_->emplace_service<AudioListener>();
  auto& adverts = scene_->emplace_service<Adverts>(scene_->time());
  if (!ads_settings_.empty()) adverts.configure(read_ad_settings(ads_settings_));
}

void Session::load(const std::filesystem::path& scene_file) {
  // The game's advert settings sit beside its scene: content/ads.json.
  const auto beside = scene_file.parent_path() / "ads.json";
  // Settings named in the options were applied by the constructor and win over the file beside the
  // scene.
  if (ads_settings_.empty() && std::filesystem::exists(beside))
    scene_->service<Adverts>().configure(read_ad_settings(beside));
  load_doc(read_json_file(scene_file, "scene"), scene_file.string(), scene_file.parent_path());
}

void Session::load_json(const std::string& json_text, const std::string& name) {
  load_doc(parse_json(json_text, name), name, ".");
}

void Session::load_doc(const nlohmann::json& doc, const std::string& file,
                       const std::filesystem::path& base_dir) {
  const LoadContext ctx(*scene_, file);
  // A document without "levels" keeps the current plan, and with it the registry as it stands.
  const LevelPlan plan = doc.is_object() && doc.contains("levels") ? level_plan(doc, ctx) : levels_;
  // The new classes are moved into the existing Registry rather than swapping the pointer, so the
  // object the scene was constructed with keeps its address.
  if (plan != levels_) {
    // Nothing is made of the classes before the first load, so they can still be made anew.
    if (!scene_->objects().empty()) throw std::logic_error("a session loads one scene");
    *registry_ = std::move(*make_registry(options_, plan));
    levels_ = plan;
  }
  load_scene_json(*scene_, doc, file, base_dir, load_options_);
}

Session::~Session() = default;

void Session::run(int frames, float frame_time) {
  for (int i = 0; i < frames; ++i) frame(frame_time);
}

void Session::frame(float frame_time) {
  loop_.frame(frame_time);
  if (recorder_) recorder_->after_frame(frame_time);
}

void Session::record(std::unique_ptr<std::ostream> out) {
  // The old recorder was given *recording_, so it must go before that stream is replaced and
  // destroyed.
  recorder_.reset();
  recording_ = std::move(out);
  recorder_ = std::make_unique<SessionRecorder>(*scene_, player_input_, *recording_);
}

// Only a recording into a std::ostringstream can be read back; another kind of stream, or no
// recorder, gives an empty string. The ending is joined to the returned copy, so recording can go
// on afterwards.
std::string Session::recording_so_far() const {
  const auto* memory = dynamic_cast<const std::ostringstream*>(recording_.get());
  return memory && recorder_ ? memory->str() + recorder_->ending() : std::string();
}

void Session::end_recording() {
  if (recorder_) recorder_->finish();
}

// A linear search: of several objects with the same name the first in scene order is found. The
// scene keeps ownership of the result.
GameObject* Session::object(const std::string& name) const {
  for (const auto& o : scene_->objects())
    if (o->name() == name) return o.get();
  return nullptr;
}

}  // namespace kb
