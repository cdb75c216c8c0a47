#pragma once

#include "platform/physics/physics.hpp"
#include "platform/script/reflect.hpp"
#include "platform/script/script.hpp"

namespace kb {

// The tag of the player's ball: hazards knock it out by deactivating that object.
inline constexpr const char* kBallTag = "Ball";

// The ball's own motion: the stick pushes it, its horizontal speed is capped on every
// physics step, and the jump and down buttons set its vertical speed outright.
class BallMv2D : public Script {
 public:
  float speed = 0;

 private:
  Body2D* rb = nullptr;

 public:
  Vec2 mvmt;
  float jumpForce = 5;
  // The freeze gun lowers this for a while.
  float maxVelocity = 0;

  void start() override;
  void update() override;
  void fixed_update() override;

  void jump();
  void down();

  static void reflect(ClassBuilder<BallMv2D>& r) {
    r.field("speed", &BallMv2D::speed)
        .field("mvmt", &BallMv2D::mvmt)
        .field("jumpForce", &BallMv2D::jumpForce)
        .field("maxVelocity", &BallMv2D::maxVelocity)
        .method<&BallMv2D::jump>("jump")
        .method<&BallMv2D::down>("down");
  }

 private:
  void moveCharacter(Vec2 direction);
  void set_vertical_speed(float vy);
};

}  // namespace kb
