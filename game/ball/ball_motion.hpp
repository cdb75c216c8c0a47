// game/ball: the player's ball: its motion, its skins, the jump and down cues.
#pragma once

#include "platform/physics/physics.hpp"
#include "platform/script/reflect.hpp"
#include "platform/script/script.hpp"

namespace kb {

// The tag of the player's ball: hazards knock it out by deactivating that object.
inline constexpr const char* kBallTag = "Ball";

// The ball's own motion: the stick pushes it, its horizontal speed is capped on every
// physics step, and the jump and down buttons set its vertical speed outright (content:
// `BallMv2D`).
class BallMotion : public Script {
 public:
  float push_force = 0;  // the force of the stick held all the way

 private:
  Body2D* body = nullptr;

 public:
  Vec2 stick;  // the stick's axes, read every frame
  float jump_speed = 5;
  // The freeze shot lowers this for a while.
  float max_speed = 0;

  void start() override;
  void update() override;
  void fixed_update() override;

  void jump();
  void down();

  static void reflect(ClassBuilder<BallMotion>& r) {
    r.field("speed", &BallMotion::push_force)
        .field("mvmt", &BallMotion::stick)
        .field("jumpForce", &BallMotion::jump_speed)
        .field("maxVelocity", &BallMotion::max_speed)
        .method<&BallMotion::jump>("jump")
        .method<&BallMotion::down>("down");
  }

 private:
  void push(Vec2 direction);
  void set_vertical_speed(float vy);
};

}  // namespace kb
