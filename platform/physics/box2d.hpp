// The physics folder's own shared Box2D helpers (not for its users).
#pragma once

// The physics room's side of Box2D, shared by its files: conversions, and bodies and fixtures
// built from the components.

#include <box2d/box2d.h>

#include "platform/physics/physics.hpp"

namespace kb {

inline b2Vec2 to_b2(Vec2 v) {
  return {v.x, v.y};
}

inline Vec2 from_b2(const b2Vec2& v) {
  return {v.x, v.y};
}

inline Collider* collider_of(b2Fixture* f) {
  return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}

// The collider's fixture on the body at the object's scale; none when the scaled shape is too
// small for Box2D.
void add_fixture(Collider& c, b2Body& body, Vec3 scale);
// A body where the object stands, with a fixture for each of its colliders. Without settings
// (colliders on an object with no Body2D) the body is static.
b2Body* create_body(b2World& world, GameObject& object, const Body2D* settings);

}  // namespace kb
