#pragma once

#include "platform/animation/animation.hpp"
#include "platform/script/reflect.hpp"
#include "platform/script/script.hpp"

namespace kb {

// Knocks a turret out when the ball touches it or the power wave reaches it. Every such
// contact replays the knock-out, even on a turret that is already out.
class Destroy : public Script {
 public:
  GameObject* gun = nullptr;
  AnimationPlayer* anim = nullptr;
  GameObject* exp = nullptr;

  void on_collision_begin(GameObject& other) override;
  void on_trigger_enter(Collider& other) override;

  static void reflect(ClassBuilder<Destroy>& r) {
    r.field("gun", &Destroy::gun)
        .field("anim", &Destroy::anim)
        .field("exp", &Destroy::exp)
        .method<&Destroy::gecikme>("gecikme");
  }

 private:
  void knock_out();
  void gecikme();
};

}  // namespace kb
