#pragma once

#include "platform/physics/physics.hpp"
#include "platform/script/reflect.hpp"
#include "platform/script/script.hpp"

namespace kb {

// A homing rocket: flies along its facing at a constant speed and turns toward the ball on
// every physics step; it explodes on the ground, the ball or a bullet.
class ShootingScript3 : public Script {
 private:
  Transform* ball = nullptr;
  Body2D* rb = nullptr;

 public:
  float speed = 4;
  // Turn rate in degrees per second at a right angle to the ball.
  float rotatespeed = 200;
  GameObject* anim = nullptr;
  GameObject* rocket = nullptr;

  void start() override;
  void fixed_update() override;
  void on_collision_begin(GameObject& other) override;

  static void reflect(ClassBuilder<ShootingScript3>& r) {
    r.field("speed", &ShootingScript3::speed)
        .field("rotatespeed", &ShootingScript3::rotatespeed)
        .field("anim", &ShootingScript3::anim)
        .field("rocket", &ShootingScript3::rocket)
        .method<&ShootingScript3::DestroyAnim>("DestroyAnim");
  }

 private:
  void DestroyAmmo();
  void DestroyAnim();
};

}  // namespace kb
