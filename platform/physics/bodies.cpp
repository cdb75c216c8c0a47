// The Body2D and Collider components: their life in the scene and their calls.
#include "platform/physics/box2d.hpp"

namespace kb {

// ---- Body2D ----

void Body2D::on_attach() {
  // In a scene without a physics world the link stays empty, so the getters below fall back to
  // zero or the object's own placement and the setters skip Box2D.
  if (auto* world = scene().find_service<PhysicsWorld>()) world->attach(*this);
}

void Body2D::on_detach() {
  if (link_.value.body) link_.value.world->release(*this);
}

void Body2D::on_active_changed(bool active) {
  if (link_.value.body) link_.value.world->set_enabled(link_.value.body, active);
}

void Body2D::on_transform_set() {
  if (link_.value.body) link_.value.world->move(link_.value.body, object().transform());
}

Vec2 Body2D::velocity() const {
  return handle() ? from_b2(handle()->GetLinearVelocity()) : Vec2{};
}

void Body2D::set_velocity(Vec2 v) {
  if (handle()) handle()->SetLinearVelocity(to_b2(v));
}

float Body2D::angular_velocity() const {
  // Box2D works in radians, the component in degrees; the setter converts back.
  return handle() ? handle()->GetAngularVelocity() * kRadToDeg : 0.0f;
}

void Body2D::set_angular_velocity(float degrees_per_second) {
  if (handle()) handle()->SetAngularVelocity(degrees_per_second * kDegToRad);
}

void Body2D::set_gravity_scale(float scale) {
  // The field is kept even without a body, so get_gravity_scale() agrees with what was set.
  gravity_scale = scale;
  if (handle()) handle()->SetGravityScale(scale);
}

void Body2D::add_force(Vec2 force) {
  if (!handle()) return;
  // The last argument wakes a sleeping body, which would otherwise ignore the force.
  handle()->ApplyForceToCenter(to_b2(force), true);
  link_.value.world->forced(*handle());
}

float Body2D::mass() const {
  return handle() ? handle()->GetMass() : 0.0f;
}

Vec2 Body2D::position() const {
  if (handle()) return from_b2(handle()->GetPosition());
  // Without a body the object's own position answers, its z dropped.
  const Vec3 p = object().transform().position();
  return {p.x, p.y};
}

// ---- Collider ----

Body2D* Collider::body() const {
  return object().get<Body2D>();
}

void Collider::on_attach() {
  if (auto* world = scene().find_service<PhysicsWorld>()) world->attach(*this);
}

void Collider::on_detach() {
  // Only a collider with a static body of its own acts here; beside a Body2D, own_body is null and
  // that component's callbacks handle the shared body.
  if (link_.value.own_body) link_.value.world->release(*this);
}

void Collider::on_active_changed(bool active) {
  if (link_.value.own_body) link_.value.world->set_enabled(link_.value.own_body, active);
}

void Collider::on_transform_set() {
  if (link_.value.own_body) link_.value.world->move(link_.value.own_body, object().transform());
}

}  // namespace kb
