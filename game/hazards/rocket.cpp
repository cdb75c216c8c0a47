/*
 * Steers a physics body toward the ball. The ball and the body are looked up once at the start,
 * each physics step sets turn and velocity from their current placement, and a hit starts a timed
 * explosion that ends in removal.
 */
#include "game/hazards/rocket.hpp"

#include "game/hazards/hazard.hpp"

namespace kb {

namespace {

constexpr float kExplosionSeconds = 1;

Vec2 normalised(Vec2 v) {
  const float length = v.length();
  return length > 0 ? v * (1 / length) : Vec2{};
}

}  // namespace

void HomingRocket::start() {
  GameObject* found = scene().find_with_tag(kBallTag);
  ball = found ? &found->transform() : nullptr;
  body = object().get<Body2D>();
}

void HomingRocket::fixed_update() {
  if (!body) return;
  const Vec2 facing = transform().right();
  // Fired while the ball was knocked out, a rocket has no target and flies straight.
  float turn = 0;
  if (ball) {
    const Vec3 target = ball->position();
    const Vec2 direction = normalised(Vec2{target.x, target.y} - body->position());
    // The cross product is the signed sine of the angle off course. Facing (1, 0) with the ball at
    // direction (0, 1) gives -1, so the line below sets +200 at the default rate; dead ahead gives
    // 0.
    turn = direction.x * facing.y - direction.y * facing.x;
  }
  body->set_angular_velocity(-(turn * turn_rate));
  body->set_velocity(facing * speed);
}

void HomingRocket::on_collision_begin(GameObject& other) {
  if (other.compare_tag(kGroundTag)) explode();
  if (other.compare_tag(kBallTag)) {
    other.set_active(false);
    explode();
  }
  if (other.compare_tag(kBulletTag)) explode();
}

void HomingRocket::explode() {
  object().set_active(false);
  set_active(explosion, true);
  // Runs although the rocket is inactive by then.
  invoke("DestroyAnim", kExplosionSeconds);
}

void HomingRocket::remove() {
  if (explosion) scene().destroy(*explosion);
  scene().destroy(object());
  if (group) scene().destroy(*group);
}

}  // namespace kb
