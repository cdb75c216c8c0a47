#include "game/ball/ball_motion.hpp"

#include "platform/input/input.hpp"

namespace kb {

void BallMv2D::start() {
  rb = object().get<Body2D>();
}

void BallMv2D::update() {
  if (const Input* input = scene().find_service<Input>())
    mvmt = {input->axis("Horizontal"), input->axis("Vertical")};
}

void BallMv2D::fixed_update() {
  moveCharacter(mvmt);
}

void BallMv2D::moveCharacter(Vec2 direction) {
  if (!rb) return;
  // The force is integrated by this step; the cap holds the speed the body has right now,
  // so a step may end slightly above it until the next step brings it back.
  rb->add_force(direction * speed);
  const float vx = rb->velocity().x;
  const float capped = vx < -maxVelocity ? -maxVelocity : (vx > maxVelocity ? maxVelocity : vx);
  rb->set_velocity({capped, rb->velocity().y});
}

void BallMv2D::jump() {
  set_vertical_speed(jumpForce);
}

void BallMv2D::down() {
  set_vertical_speed(-jumpForce);
}

void BallMv2D::set_vertical_speed(float vy) {
  if (!rb) return;
  rb->set_velocity({rb->velocity().x, vy});
}

}  // namespace kb
