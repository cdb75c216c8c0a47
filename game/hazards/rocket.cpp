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

void ShootingScript3::start() {
  GameObject* found = scene().find_with_tag(kBallTag);
  ball = found ? &found->transform() : nullptr;
  rb = object().get<Body2D>();
}

void ShootingScript3::fixed_update() {
  if (!rb) return;
  const Vec2 facing = transform().right();
  // Fired while the ball was knocked out, a rocket has no target and flies straight.
  float turn = 0;
  if (ball) {
    const Vec3 target = ball->position();
    const Vec2 direction = normalised(Vec2{target.x, target.y} - rb->position());
    turn = direction.x * facing.y - direction.y * facing.x;
  }
  rb->set_angular_velocity(-(turn * rotatespeed));
  rb->set_velocity(facing * speed);
}

void ShootingScript3::on_collision_begin(GameObject& other) {
  if (other.compare_tag(kGroundTag)) DestroyAmmo();
  if (other.compare_tag(kBallTag)) {
    other.set_active(false);
    DestroyAmmo();
  }
  if (other.compare_tag(kBulletTag)) DestroyAmmo();
}

void ShootingScript3::DestroyAmmo() {
  object().set_active(false);
  set_active(anim, true);
  // Runs although the rocket is inactive by then.
  invoke("DestroyAnim", kExplosionSeconds);
}

void ShootingScript3::DestroyAnim() {
  if (anim) scene().destroy(*anim);
  scene().destroy(object());
  if (rocket) scene().destroy(*rocket);
}

}  // namespace kb
