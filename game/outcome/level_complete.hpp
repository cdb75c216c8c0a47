// A level's completion once every turret is knocked out.
#pragma once

#include <vector>

#include "platform/animation/animation.hpp"
#include "platform/script/reflect.hpp"
#include "platform/script/script.hpp"

namespace kb {

// A level's completion: when none of the level's turrets is active any more, plays the
// completion clip and opens the following level's lock object on the level map (content:
// `LevelComplate`).
class LevelCompletion : public Script {
 public:
  std::vector<GameObject*> guns;  // the level's turrets
  AnimationPlayer* anim = nullptr;
  GameObject* controls = nullptr;  // the level's "Canvas"

 private:
  bool armed = true;  // false from a completion until the first turret is active again

 public:
  GameObject* next_lock = nullptr;
  GameObject* failed_display = nullptr;

  void update() override;
  void complete();
  void dismiss();

  static void reflect(ClassBuilder<LevelCompletion>& r) {
    r.field("guns", &LevelCompletion::guns)
        .field("anim", &LevelCompletion::anim)
        .field("canvas", &LevelCompletion::controls)
        .field("locked", &LevelCompletion::next_lock)
        .field("failed", &LevelCompletion::failed_display)
        .method<&LevelCompletion::complete>("animation")
        .method<&LevelCompletion::dismiss>("complateup");
  }

 private:
  bool all_knocked_out() const;
};

}  // namespace kb
