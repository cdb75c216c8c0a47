// platform/animation: animation players, and clips of tracks and events.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/scene.hpp"
#include "platform/script/reflect.hpp"

namespace kb {

class AnimationSystem;

// One animated property of one object.
struct Track {
  // Velocity writes the target's 2D body: a clip can put a body somewhere at rest.
  enum class Property { Active, Position, Scale, Rotation, Color, Alpha, Velocity };
  enum class Interpolation { Step, Linear };
  struct Key {
    float time = 0;
    std::vector<float> value;  // 1 (active, rotation, alpha), 3 (position, scale), 4 (color)
  };

  GameObject* target = nullptr;  // by path below the player's object, or by reference
  Property property = Property::Position;
  Interpolation interpolation = Interpolation::Linear;  // active always steps
  std::vector<Key> keys;                                // in time order

  // How many numbers a key of the property holds, at least and at most: x and y, or x, y and z;
  // r, g and b, or r, g, b and a; one for the others.
  static std::pair<std::size_t, std::size_t> value_count(Property p);
  // The value at time t: the first key before it, the last after it.
  std::vector<float> sample(float t) const;
  // Writes the value at time t into the target.
  void apply(float t) const;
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

// Plays named clips on its object. Playing a clip restarts it; a finished clip writes its last
// keys once and stops writing. In content:
//   {"class": "AnimationPlayer", "play_on_active": "Intro", "clips": [{"name": "Intro",
//    "length": 1.5, "tracks": [{"target": "child/path", "property": "position",
//    "interpolation": "linear", "keys": [[0, x, y, z], [1.5, x, y, z]]}],
//    "events": [{"time": 1, "method": "Name"}]}]}
// A track's target is a path of child names below the player's object ("" or none: the object
// itself), or else any object reference of the file. Properties: "active" ([t, 0|1]),
// "position" and "scale" (local, [t, x, y] or [t, x, y, z]), "rotation" (local degrees),
// "color" ([t, r, g, b] or [t, r, g, b, a], of the target's SpriteDisplay tint and TextLabel
// colour) and "alpha". Interpolation "step" or "linear" (the default). Length defaults to the
// last key or event. Events call the method on every component of the player's object that
// has it, when the clip's time passes them; an event at 0 fires on the first advance.
class AnimationPlayer : public Component {
 public:
  std::vector<Clip> clips;
  std::string play_on_active;  // clip played each time the object becomes active, if set

  // Unknown names play nothing (the scene's check reports them).
  void play(const std::string& clip);
  bool is_playing() const { return current_ >= 0; }
  const std::string& playing() const;
  const Clip* find(const std::string& clip) const;

  // Advances the current clip by dt: writes its tracks, fires the events passed.
  void advance(float dt);

  void on_attach() override;
  void on_detach() override;
  void on_active_changed(bool active) override;
  void remap(const CloneMap& map) override;

  static void reflect(ClassBuilder<AnimationPlayer>& c);

 private:
  friend class AnimationSystem;
  void fire_events(const Clip& clip, float from, float to, bool from_inclusive);

  // Where the player stands in its system: a clone joins on its own.
  struct Membership {
    AnimationSystem* system = nullptr;
    std::uint64_t order = 0;  // when it joined: players advance in this order
    bool listed = false;      // on the system's list of players with a clip under way
  };
  NotCopied<Membership> membership_;

  // An index, not a pointer: a clone's copy of the clips must not point into the original's.
  int current_ = -1;
  float time_ = 0;
  bool fresh_ = false;
  unsigned plays_ = 0;  // counts play() calls, so an event that plays a clip ends the old one
};

// Advances every active animation player once a frame, after the delayed calls, in the order
// the players joined.
class AnimationSystem : public System {
 public:
  void advance(float dt) override;
  void add(AnimationPlayer& player);
  void remove(AnimationPlayer& player);
  // The player began a clip: the pass reaches it in its place.
  void playing(AnimationPlayer& player);

 private:
  std::uint64_t joined_ = 0;  // players that joined so far; gives each its order
  // The players with a clip under way on an object active in the scene, in their order: a
  // frame passes only them (most of a scene's players wait in levels not being played).
  std::vector<AnimationPlayer*> playing_;
};

class JsonReaders;
// What content files give of animation players beyond their fields: their clips.
void add_animation_json_readers(JsonReaders& readers);

}  // namespace kb
