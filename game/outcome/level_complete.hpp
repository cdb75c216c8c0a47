#pragma once

#include <vector>

#include "platform/animation/animation.hpp"
#include "platform/script/reflect.hpp"
#include "platform/script/script.hpp"

namespace kb {

// A level's completion: when none of the level's turrets is active any more, plays the
// completion clip and opens the following level's lock object on the level map.
class LevelComplate : public Script {
 public:
  std::vector<GameObject*> guns;
  AnimationPlayer* anim = nullptr;
  GameObject* canvas = nullptr;

 private:
  bool run = true;  // armed; false from a completion until the first turret is active again

 public:
  GameObject* locked = nullptr;
  GameObject* failed = nullptr;

  void update() override;
  void animation();
  void complateup();

  static void reflect(ClassBuilder<LevelComplate>& r) {
    r.field("guns", &LevelComplate::guns)
        .field("anim", &LevelComplate::anim)
        .field("canvas", &LevelComplate::canvas)
        .field("locked", &LevelComplate::locked)
        .field("failed", &LevelComplate::failed)
        .method<&LevelComplate::animation>("animation")
        .method<&LevelComplate::complateup>("complateup");
  }

 private:
  bool all_knocked_out() const;
};

}  // namespace kb
