// The session: one running game without a window, its scene loaded from the content.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/levels.hpp"
#include "platform/assets/loader.hpp"
#include "platform/input/input.hpp"
#include "platform/loop/loop.hpp"
#include "platform/replay/player_input.hpp"
#include "platform/scene/scene.hpp"
#include "platform/script/reflect.hpp"
#include "platform/store/file_store.hpp"

namespace kb {

struct SessionOptions {
  // Where the saved progress lives (save_dir/save.dat); empty keeps it in memory only.
  std::filesystem::path save_dir;
  // Shows the store's messages (a save set aside, an unwritable folder); empty: stderr.
  StoreLog store_log;
  // The file calls the saved progress goes through; null: the plain POSIX ones.
  FileOps* store_ops = nullptr;
  // The advert settings file. Empty: the ads.json beside the scene file when there is one (the
  // ads.compact beside a compact form), else the test values.
  std::filesystem::path ads_settings;
  // Start from these stored values, kept in memory only (a recorded session played back);
  // save_dir is not used then.
  std::optional<std::map<std::string, int>> start_values;
  // Further component classes (test probes, benchmark scripts) beside the game's own.
  std::function<void(Registry&)> register_extra;
  // Plays on this store, shared with the game that made it: a game loaded again from its files
  // keeps the progress and the save folder it had. save_dir and start_values are not used then.
  std::shared_ptr<Store> store;
  // The levels of a scene that has no level list of its own (a test's small scene); a scene
  // with one plays the levels its list holds.
  LevelPlan levels;
  // Makes the classes only as the scene loads, for its level plan, rather than at once for
  // `levels` and again for a scene with a plan of its own: for a session that asks for no class
  // before its load (the page, whose start this shortens).
  bool classes_at_load = false;
};

// One running game without a window: the registry of classes, the scene with its services,
// and the loop. Tests, the headless runner and the front end all drive one of these.
class Session {
 public:
  explicit Session(const SessionOptions& options = {});
  ~Session();

  // Loads the scene, from its content files or its compact form (a .compact file,
  // platform/assets/compact.hpp): once, into the fresh session. The classes are made for its
  // level plan.
  void load(const std::filesystem::path& scene_file);
  // The same for a compact form only, with the advert settings beside it (ads.compact): what
  // the page loads, which links no JSON reader.
  void load_compact(const std::filesystem::path& scene_file);
  void load_json(const std::string& json_text, const std::string& name = "fixture.json");

  // The levels of the loaded scene.
  const LevelPlan& levels() const { return levels_; }

  // Runs n frames of frame_time seconds each.
  void run(int frames, float frame_time = 1.0f / 60.0f);
  void frame(float frame_time = 1.0f / 60.0f);

  // Records the session into `out` from now on: the stored values, every action through
  // player_input(), every frame, a state hash every second (platform/replay).
  void record(std::unique_ptr<std::ostream> out);
  // Writes the recording's last check and end; the stream stays readable through recording().
  void end_recording();
  std::ostream* recording() const { return recording_.get(); }
  // A recording kept in memory (an std::ostringstream) as a whole file up to now, while it
  // goes on; empty for none or one written elsewhere.
  std::string recording_so_far() const;

  Scene& scene() { return *scene_; }
  Loop& loop() { return loop_; }
  Input& input() { return scene_->service<Input>(); }
  // Where every front end's input goes in.
  PlayerInput& player_input() { return player_input_; }
  // The store that saves into the save folder; null when the values live in memory only.
  const FileStore* file_store() const { return file_store_; }
  FileStore* file_store() { return file_store_; }
  // The stored progress, for another game to play on (SessionOptions::store).
  const std::shared_ptr<Store>& store() const { return store_; }
  // The live object with this name (active or not), or null.
  GameObject* object(const std::string& name) const;
  // The objects of the levels, level 1 first (null for a level the scene lacks).
  std::vector<GameObject*> level_objects() const;

  // The maps the scene was built from, in load order: the object each one's objects sit
  // under, and the file as the load's messages name it.
  struct MapSource {
    const GameObject* owner;
    std::filesystem::path file;
  };
  const std::vector<MapSource>& maps() const { return maps_; }
  // The map whose objects this object sits under, or null.
  const MapSource* map_of(const GameObject& object) const;

 private:
  std::shared_ptr<Store> store_;
  std::unique_ptr<Registry> registry_;
  std::unique_ptr<Scene> scene_;
  Loop loop_;
  PlayerInput player_input_;
  std::unique_ptr<std::ostream> recording_;
  std::unique_ptr<class SessionRecorder> recorder_;
  std::filesystem::path ads_settings_;
  LoadOptions load_options_;
  std::vector<MapSource> maps_;
  SessionOptions options_;
  LevelPlan levels_;
  bool classes_made_;  // for levels_
  FileStore* file_store_ = nullptr;

  void load_doc(const nlohmann::json& doc, const std::string& file,
                const std::filesystem::path& base_dir);
  void load_compact_form(const std::filesystem::path& scene_file, bool ads_beside);
  // Makes the classes anew for a scene of another level plan.
  void use_plan(const LevelPlan& plan);
};

}  // namespace kb
