// game/outcome: a level's failure, retry and completion, and level 20's finale.
#pragma once

#include <string>

#include "platform/animation/animation.hpp"
#include "platform/scene/scene.hpp"

namespace kb {

// The references of the outcome and menu scripts are authored in the scene. A reference the
// scene left empty makes the one action that needs it do nothing; the rest of the step runs.

// Empty references count as not active.
inline bool active_in_scene(const GameObject* object) {
  return object && object->active_in_scene();
}

inline void play(AnimationPlayer* player, const std::string& clip) {
  if (player) player->play(clip);
}

inline void set_position(GameObject* object, Vec3 world) {
  if (object) object->transform().set_position(world);
}

}  // namespace kb
