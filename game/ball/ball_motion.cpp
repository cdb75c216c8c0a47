#include "game/ball/ball_motion.hpp"

#include "platform/input/input.hpp"

namespace kb {

void BallMotion::start() {
  body = object().get<Body2D>();
}

void BallMotion::update() {
  if (const Input* input = scene().find_service<Input>())
    stick = {input->axis("Horizontal"), input->axis("Vertical")};
}

void BallMotion::fixed_update() {
  push(stick);
}

void BallMotion::push(Vec2 direction) {
  if (!body) return;
  // The force is integrated by this step; the cap holds the speed the body has right now,
  // so a step may end slightly above it until the next step brings it back.
  body->add_force(direction * push_force);
  const float vx = body->velocity().x;
  const float capped = vx < -max_speed ? -max_speed : (vx > max_speed ? max_speed : vx);
  body->set_velocity({capped, body->velocity().y});
}

void BallMotion::jump() {
  set_vertical_speed(jump_speed);
}

void BallMotion::down() {
  set_vertical_speed(-jump_speed);
}

void BallMotion::set_vertical_speed(float vy) {
  if (!body) return;
  body->set_velocity({body->velocity().x, vy});
}

}  // namespace kb
