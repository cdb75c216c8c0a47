#pragma once

#include "platform/script/reflect.hpp"
#include "platform/script/script.hpp"

namespace kb {

// A projectile that flies straight along its own x axis at a constant speed, by moving its
// position every frame: no turning, no gravity, no velocity of its own.
class StraightShot : public Script {
 public:
  float speed = 0;

  void update() override;

 protected:
  // Removes the bullet at the end of the frame.
  void DestroyAmmo();
};

// The ordinary bullet: knocks the ball out and flies on; only the ground removes it.
class ShootingScript2 : public StraightShot {
 public:
  void on_collision_begin(GameObject& other) override;

  static void reflect(ClassBuilder<ShootingScript2>& r) {
    r.field("speed", &ShootingScript2::speed);
  }
};

// The bullet of the level-20 finale: harmless to the ball, removed by the ground or the
// power wave.
class Level20Shooting : public StraightShot {
 public:
  void on_collision_begin(GameObject& other) override;
  void on_trigger_enter(Collider& other) override;

  static void reflect(ClassBuilder<Level20Shooting>& r) {
    r.field("speed", &Level20Shooting::speed);
  }
};

}  // namespace kb
