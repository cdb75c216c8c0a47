// Projectiles that fly straight: the bullet and the finale's bullet.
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
  void remove();
};

// The ordinary bullet: knocks the ball out and flies on; only the ground removes it (content:
// `ShootingScript2`).
class Bullet : public StraightShot {
 public:
  void on_collision_begin(GameObject& other) override;

  static void reflect(ClassBuilder<Bullet>& r) { r.field("speed", &Bullet::speed); }
};

// The bullet of the level-20 finale: harmless to the ball, removed by the ground or the
// power wave (content: `Level20Shooting`).
class FinaleBullet : public StraightShot {
 public:
  void on_collision_begin(GameObject& other) override;
  void on_trigger_enter(Collider& other) override;

  static void reflect(ClassBuilder<FinaleBullet>& r) { r.field("speed", &FinaleBullet::speed); }
};

}  // namespace kb
