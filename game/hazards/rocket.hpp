// The homing rocket.
#pragma once

#include "platform/physics/physics.hpp"
#include "platform/script/reflect.hpp"
#include "platform/script/script.hpp"

namespace kb {

// A homing rocket: flies along its facing at a constant speed and turns toward the ball on
// every physics step; it explodes on the ground, the ball or a bullet (content: `ShootingScript3`).
class HomingRocket : public Script {
 private:
  Transform* ball = nullptr;
  Body2D* body = nullptr;

 public:
  float speed = 4;
  // Turn rate in degrees per second at a right angle to the ball.
  float turn_rate = 200;
  GameObject* explosion = nullptr;
  GameObject* group = nullptr;  // the rocket's whole prefab, removed with it

  void start() override;
  void fixed_update() override;
  void on_collision_begin(GameObject& other) override;

  static void reflect(ClassBuilder<HomingRocket>& r) {
    r.field("speed", &HomingRocket::speed)
        .field("rotatespeed", &HomingRocket::turn_rate)
        .field("anim", &HomingRocket::explosion)
        .field("rocket", &HomingRocket::group)
        .method<&HomingRocket::remove>("DestroyAnim");
  }

 private:
  void explode();
  void remove();
};

}  // namespace kb
