#pragma once

#include <string>
#include <vector>

#include "platform/scene/scene.hpp"

namespace kb {

// One animated property of one object.
struct Track {
  enum class Property { Active, Position, Scale, Rotation, Color, Alpha };
  enum class Interpolation { Step, Linear };
  struct Key {
    float time = 0;
    std::vector<float> value;  // 1 (active, rotation, alpha), 3 (position, scale), 4 (color)
  };

  GameObject* target = nullptr;  // by path below the player's object, or by reference
  Property property = Property::Position;
  Interpolation interpolation = Interpolation::Linear;
  std::vector<Key> keys;
};

// A method of the scripts on the player's object, called when the clip passes `time`.
struct ClipEvent {
  float time = 0;
  std::string method;
};

struct Clip {
  std::string name;
  float length = 0;
  std::vector<Track> tracks;
  std::vector<ClipEvent> events;
};

// Plays named clips on its object. Playing a clip restarts it; a finished clip stops writing.
class AnimationPlayer : public Component {
 public:
  std::vector<Clip> clips;
  std::string play_on_active;  // clip played each time the object becomes active, if set

  // Unknown names play nothing (the scene's check reports them).
  void play(const std::string& clip);
  bool is_playing() const { return current_ != nullptr; }
  const std::string& playing() const;
  const Clip* find(const std::string& clip) const;

  // Advances the current clip by dt: writes its tracks, fires the events passed.
  void advance(float dt);

  void on_attach() override;
  void on_active_changed(bool active) override;
  void remap(const CloneMap& map) override;

 private:
  const Clip* current_ = nullptr;
  float time_ = 0;
  bool fresh_ = false;
};

// Advances every active animation player once a frame, after the delayed calls.
class AnimationSystem : public System {
 public:
  void advance(float dt) override;
  void add(AnimationPlayer& player);
  void remove(AnimationPlayer& player);

 private:
  std::vector<AnimationPlayer*> players_;
};

}  // namespace kb
