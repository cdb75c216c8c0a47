/*
 * Builds one running game out of a store, a class registry, a scene with its services and a frame
 * loop, then fills the scene from a JSON file, a compact form or JSON text. Each way of loading
 * sets the advert settings first, then has the classes made for the scene's level plan, and only
 * then creates the scene's objects. After that, frames go through the loop, with an optional
 * recorder told of each one once it has run.
 */
#include "app/headless/session.hpp"

#include <iostream>
#include <sstream>

#include "app/headless/camera.hpp"
#include "app/headless/message.hpp"
#include "game/progress/save_keys.hpp"
#include "game/registry.hpp"
#include "platform/ads/ads.hpp"
#include "platform/animation/animation.hpp"
#include "platform/assets/compact.hpp"
#include "platform/assets/json_text.hpp"
#include "platform/assets/levels.hpp"
#include "platform/assets/tiled.hpp"
#include "platform/audio/audio.hpp"
#include "platform/classes/classes.hpp"
#include "platform/physics/physics.hpp"
#include "platform/replay/session_recorder.hpp"
#include "platform/store/memory_store.hpp"

namespace kb {

namespace {

// The engine's own component classes and the window's camera, by their content names.
void register_platform_classes(Registry& r) {
  register_engine_classes(r);
  r.add<Camera>("Camera");
  r.add<ViewFraming>("ViewFraming");
}

void say_on_stderr(const std::string& text) {
  message(std::cerr) << text << "\n";
}

// The stored progress as the scene's Store, kept by whoever shares it: the store of a game
// loaded again outlives the game it was made for.
class SharedStore : public Store {
 public:
  explicit SharedStore(std::shared_ptr<Store> store) : store_(std::move(store)) {}
  int read_int(const std::string& key, int default_value) const override {
    return store_->read_int(key, default_value);
  }
  using Store::read_int;
  void write_int(const std::string& key, int value) override { store_->write_int(key, value); }
  std::map<std::string, int> values() const override { return store_->values(); }

 private:
  std::shared_ptr<Store> store_;
};

// The same for a store that commits at the end of each frame (the save file).
class SharedCommittingStore : public SharedStore, public System {
 public:
  // The commits reference is the same object as the store seen through its System side, so the
  // shared pointer in the base class keeps it alive.
  SharedCommittingStore(std::shared_ptr<Store> store, System& commits)
      : SharedStore(std::move(store)), commits_(commits) {}
  void end_frame() override { commits_.end_frame(); }
  void real_frame(float frame_time) override { commits_.real_frame(frame_time); }

 private:
  System& commits_;
};

// The first source that is set wins: a store handed over, then start values, then the save folder.
// Start values are copied into a fresh memory store, so playing on from them changes neither the
// caller's map nor a save file.
std::shared_ptr<Store> make_store(const SessionOptions& options) {
  if (options.store) return options.store;
  if (options.start_values) {
    auto store = std::make_shared<MemoryStore>();
    for (const auto& [key, value] : *options.start_values) store->write_int(key, value);
    return store;
  }
  if (options.save_dir.empty()) return std::make_shared<MemoryStore>();
  return std::make_shared<FileStore>(options.save_dir / "save.dat",
                                     options.store_log ? options.store_log : say_on_stderr,
                                     options.store_ops ? *options.store_ops : posix_file_ops(),
                                     std::set<std::string>(kRisingKeys.begin(), kRisingKeys.end()));
}

// The extra classes come last, after the platform's and the game's.
std::unique_ptr<Registry> make_registry(const SessionOptions& options, const LevelPlan& levels) {
  auto r = std::make_unique<Registry>();
  register_platform_classes(*r);
  register_game_classes(*r, levels);
  if (options.register_extra) options.register_extra(*r);
  return r;
}

}  // namespace

// The members are built in the order the header declares them: the scene takes the registry by
// reference, and the loop and the player input take the scene. With classes_at_load the registry
// starts empty and use_plan fills it.
Session::Session(const SessionOptions& options)
    : store_(make_store(options)),
      registry_(options.classes_at_load ? std::make_unique<Registry>()
                                        : make_registry(options, options.levels)),
      scene_(std::make_unique<Scene>(*registry_)),
      loop_(*scene_),
      player_input_(*scene_, loop_),
      ads_settings_(options.ads_settings),
      options_(options),
      levels_(options.levels),
      classes_made_(!options.classes_at_load) {
  load_options_.on_map = [this](const GameObject& owner, const std::filesystem::path& file) {
    maps_.push_back({&owner, file});
  };
  scene_->emplace_service<PhysicsWorld>();
  scene_->emplace_service<Input>();
  // Found at run time, since a store handed over in the options may be of either kind. A store
  // that is also a System gets the wrapper that passes the frame calls on to it.
  if (auto* commits = dynamic_cast<System*>(store_.get()))
    scene_->emplace_service_as<Store, SharedCommittingStore>(store_, *commits);
  else
    scene_->emplace_service_as<Store, SharedStore>(store_);
  // Stays null for a memory store. The pointer does not own: store_ keeps the object alive.
  file_store_ = dynamic_cast<FileStore*>(store_.get());
  scene_->emplace_service<AnimationSystem>();
  scene_->emplace_service<AudioListener>();
  scene_->emplace_service<Adverts>(scene_->time());
}

void Session::load(const std::filesystem::path& scene_file) {
  const bool compact = is_compact_scene_file(scene_file);
  // The game's advert settings sit beside its scene: content/ads.json.
  const auto beside = scene_file.parent_path() / "ads.json";
  // A settings file named in the options wins over one beside the scene, and with neither the
  // service is left unconfigured.
  if (!ads_settings_.empty())
    scene_->service<Adverts>().configure(read_ad_settings(ads_settings_));
  else if (!compact && std::filesystem::exists(beside))
    scene_->service<Adverts>().configure(read_ad_settings(beside));
  if (compact) {
    // The flag keeps ads.compact from replacing settings that were named in the options and have
    // just been read.
    load_compact_form(scene_file, ads_settings_.empty());
    return;
  }
  load_doc(read_json_file(scene_file, "scene"), scene_file.string(), scene_file.parent_path());
}

void Session::load_compact(const std::filesystem::path& scene_file) {
  load_compact_form(scene_file, true);
}

void Session::load_compact_form(const std::filesystem::path& scene_file, bool ads_beside) {
  // Its advert settings sit beside it, made with it: ads.compact.
  const auto beside = scene_file.parent_path() / "ads.compact";
  if (ads_beside && std::filesystem::exists(beside))
    scene_->service<Adverts>().configure(
        read_compact_ad_settings(read_text_file(beside, "advert settings"), beside.string()));
  const std::string form = read_text_file(scene_file, "scene");
  // The plan is taken from the form before the scene is, because the classes have to be registered
  // before objects are made of them.
  use_plan(compact_scene_plan(form, scene_file.string()));
  load_compact_scene(*scene_, form, scene_file.string());
}

void Session::load_json(const std::string& json_text, const std::string& name) {
  if (!ads_settings_.empty()) scene_->service<Adverts>().configure(read_ad_settings(ads_settings_));
  load_doc(parse_json(json_text, name), name, ".");
}

void Session::load_doc(const nlohmann::json& doc, const std::string& file,
                       const std::filesystem::path& base_dir) {
  load_options_.map_reader = read_tiled_map;
  load_options_.readers = engine_json_readers();
  add_camera_json_readers(load_options_.readers);
  const LoadContext ctx(*scene_, file);
  // A document with no level list keeps the plan from the options.
  use_plan(doc.is_object() && doc.contains("levels") ? level_plan(doc, ctx) : levels_);
  load_scene_json(*scene_, doc, file, base_dir, load_options_);
}

void Session::use_plan(const LevelPlan& plan) {
  // Nothing to do when the classes already stand for this very plan. A session made for 3 levels
  // that loads a scene of 20 goes on and makes them a second time.
  if (classes_made_ && plan == levels_) return;
  // Nothing is made of the classes before the first load, so they can still be made anew.
  if (!scene_->objects().empty()) throw std::logic_error("a session loads one scene");
  *registry_ = std::move(*make_registry(options_, plan));
  levels_ = plan;
  classes_made_ = true;
}

// Defined here, where SessionRecorder is a complete type: the header only declares it, and its
// unique_ptr needs the full type to delete it.
Session::~Session() = default;

void Session::run(int frames, float frame_time) {
  for (int i = 0; i < frames; ++i) frame(frame_time);
}

void Session::frame(float frame_time) {
  loop_.frame(frame_time);
  // After the loop, so that the recorder sees the state the frame left behind.
  if (recorder_) recorder_->after_frame(frame_time);
}

void Session::record(std::unique_ptr<std::ostream> out) {
  // The old recorder goes first, because it writes to the stream that the next line replaces.
  recorder_.reset();
  recording_ = std::move(out);
  recorder_ = std::make_unique<SessionRecorder>(*scene_, player_input_, *recording_);
}

std::string Session::recording_so_far() const {
  const auto* memory = dynamic_cast<const std::ostringstream*>(recording_.get());
  // The ending is added to a copy of the text, so the stream itself is not closed off and the
  // recording can go on.
  return memory && recorder_ ? memory->str() + recorder_->ending() : std::string();
}

void Session::end_recording() {
  if (recorder_) recorder_->finish();
}

GameObject* Session::object(const std::string& name) const {
  // With several objects of one name, the first in the scene's order is returned.
  for (const auto& o : scene_->objects())
    if (o->name() == name) return o.get();
  return nullptr;
}

std::vector<GameObject*> Session::level_objects() const {
  std::vector<GameObject*> levels;
  // A missing level keeps its place as null, so level n is at index n - 1.
  for (int n = 1; n <= levels_.count; ++n) levels.push_back(object("level" + std::to_string(n)));
  return levels;
}

const Session::MapSource* Session::map_of(const GameObject& object) const {
  // The innermost map first: a map's object may itself name a map.
  for (const GameObject* o = &object; o; o = o->parent())
    for (auto it = maps_.rbegin(); it != maps_.rend(); ++it)
      if (it->owner == o) return &*it;
  return nullptr;
}

}  // namespace kb
