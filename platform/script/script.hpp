// platform/script: the script base, its fields and methods by name, the class registry.
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/scene.hpp"

namespace kb {

class Collider;

// The per-frame passes that call a script, each a bit of Script::empty_passes().
enum class Pass : std::uint8_t { fixed_update = 1, update = 2, late_update = 4 };

// The base of every game script. The loop calls start once, when the object is first active
// in the scene, and the other callbacks only while it is active and after its start.
class Script : public SceneScript {
 public:
  Script() = default;
  // A copy (a clone of its object) is a new script: it starts on its own.
  Script(const Script& other) : SceneScript(other) {}

  virtual void start() {}
  // A class that leaves a pass's callback empty says so the first time it is called: the loop
  // then leaves the script out of that pass (an empty call changes nothing).
  virtual void update() { note_empty(Pass::update); }
  virtual void fixed_update() { note_empty(Pass::fixed_update); }
  virtual void late_update() { note_empty(Pass::late_update); }
  virtual void on_collision_begin(GameObject& /*other*/) {}
  virtual void on_trigger_enter(Collider& /*other*/) {}
  virtual void on_trigger_exit(Collider& /*other*/) {}

  bool started() const { return started_; }
  // Whether the script's class was found to leave that pass's callback empty.
  bool leaves_empty(Pass pass) const {
    return (empty_passes_ & static_cast<std::uint8_t>(pass)) != 0;
  }
  // Receives its callbacks: started, its object active in the scene and not being destroyed.
  // Inline: the loop asks every started script three times a frame.
  bool running() const {
    const GameObject& o = object();
    return started_ && o.active_in_scene() && !o.destroy_requested();
  }
  // Runs start() if the script has not started yet.
  void run_start() override;

  // Asks for method `name` of this script to run once, `delay` seconds of game time from now.
  // An unknown name throws at the request, naming the class and the method.
  void invoke(const std::string& name, float delay);

  // The frame time as the scripts see it.
  float delta_time() const;

  // Convenience for the scripts: the transform of this script's object.
  Transform& transform() const { return object().transform(); }

 private:
  void note_empty(Pass pass) { empty_passes_ |= static_cast<std::uint8_t>(pass); }

  bool started_ = false;
  std::uint8_t empty_passes_ = 0;
};

}  // namespace kb
