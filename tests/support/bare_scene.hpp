// An empty scene with the engine and nothing of the game: what the engine's tests run on.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/assets/loader.hpp"
#include "platform/loop/loop.hpp"
#include "platform/scene/scene.hpp"
#include "platform/script/reflect.hpp"

namespace kb::test {

// The engine's component classes, the test's own beside them, and the services a game's scene
// has (physics, input, a store in memory, animation, audio, adverts), driven by a loop.
class BareScene {
 public:
  explicit BareScene(const std::function<void(Registry&)>& register_extra = {});
  ~BareScene();

  void load(const std::filesystem::path& scene_file);
  void load_json(const std::string& json_text, const std::string& name = "fixture.json");

  // Runs n frames of frame_time seconds each.
  void run(int frames, float frame_time = 1.0f / 60.0f);
  void frame(float frame_time = 1.0f / 60.0f) { loop_.frame(frame_time); }

  Scene& scene() { return *scene_; }
  Loop& loop() { return loop_; }
  // The live object with this name (active or not), or null.
  GameObject* object(const std::string& name) const;

 private:
  std::unique_ptr<Registry> registry_;
  std::unique_ptr<Scene> scene_;
  Loop loop_;
  LoadOptions load_options_;
};

}  // namespace kb::test
