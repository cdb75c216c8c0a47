// A turret's knock-out by the ball or the power wave.
#pragma once

#include "platform/animation/animation.hpp"
#include "platform/script/reflect.hpp"
#include "platform/script/script.hpp"

namespace kb {

// Knocks a turret out when the ball touches it or the power wave reaches it (content:
// `Destroy`). Every such contact replays the knock-out, even on a turret that is already out.
class TurretKnockout : public Script {
 public:
  GameObject* gun = nullptr;  // the turret's firing object, switched off
  AnimationPlayer* anim = nullptr;
  GameObject* explosion = nullptr;

  void on_collision_begin(GameObject& other) override;
  void on_trigger_enter(Collider& other) override;

  static void reflect(ClassBuilder<TurretKnockout>& r) {
    r.field("gun", &TurretKnockout::gun)
        .field("anim", &TurretKnockout::anim)
        .field("exp", &TurretKnockout::explosion)
        .method<&TurretKnockout::hide_explosion>("gecikme");
  }

 private:
  void knock_out();
  void hide_explosion();
};

}  // namespace kb
