// Box2D bodies and fixtures built from the Body2D and Collider components.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/physics/box2d.hpp"

namespace kb {

namespace {

// Dynamic leaves the switch and shares the final return, so a value outside the enum also gives a
// dynamic body.
b2BodyType to_b2(Body2D::Type type) {
  switch (type) {
    case Body2D::Type::Static:
      return b2_staticBody;
    case Body2D::Type::Kinematic:
      return b2_kinematicBody;
    case Body2D::Type::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

// Smaller shapes than this make Box2D's mass and hull computations assert.
constexpr float kMinExtent = 0.5f * b2_linearSlop;

// Box2D merges corners closer than its weld distance and needs three left with some area.
bool usable_polygon(const std::vector<b2Vec2>& corners) {
  // Keeps one corner of each close group, then asks for three to b2_maxPolygonVertices of them
  // that do not lie on one line.
  std::vector<b2Vec2> welded;
  for (const b2Vec2& p : corners) {
    const bool near = std::any_of(welded.begin(), welded.end(), [&](const b2Vec2& q) {
      return b2DistanceSquared(p, q) < kMinExtent * kMinExtent;
    });
    if (!near) welded.push_back(p);
  }
  const std::size_t n = welded.size();
  if (n < 3 || n > b2_maxPolygonVertices) return false;
  // The cross product of two edges from the first corner is twice the area of their triangle, so
  // one clear non-zero result is enough. Corners (0,0), (1,0), (2,0) give 0 and are refused;
  // (0,0), (1,0), (0,1) give 1 and pass.
  for (std::size_t i = 1; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j)
      if (std::abs(b2Cross(welded[i] - welded[0], welded[j] - welded[0])) > 1e-6f) return true;
  return false;
}

// The collider's shape at the object's scale, or nothing when the scaled shape is too small.
const b2Shape* make_shape(const Collider& c, Vec3 scale, b2CircleShape& circle,
                          b2PolygonShape& polygon) {
  // The offset keeps the sign of the scale, so a mirrored object has its collider on the other
  // side. Radii and box sizes below take the absolute value, as a negative extent has no meaning.
  const Vec2 offset{c.offset.x * scale.x, c.offset.y * scale.y};
  switch (c.shape) {
    case Collider::Shape::Circle:
      // A circle cannot become an ellipse, so the larger scale wins: radius 0.5 at scale (2, -3)
      // gives 1.5.
      circle.m_radius = c.radius * std::max(std::abs(scale.x), std::abs(scale.y));
      circle.m_p = to_b2(offset);
      return circle.m_radius > kMinExtent ? &circle : nullptr;
    case Collider::Shape::Box: {
      // SetAsBox takes half sizes: a width of 2 at scale -1.5 gives hx = 1.5.
      const float hx = 0.5f * c.size.x * std::abs(scale.x);
      const float hy = 0.5f * c.size.y * std::abs(scale.y);
      if (hx <= kMinExtent || hy <= kMinExtent) return nullptr;
      polygon.SetAsBox(hx, hy, to_b2(offset), c.angle * kDegToRad);
      return &polygon;
    }
    case Collider::Shape::Polygon: {
      std::vector<b2Vec2> corners;
      corners.reserve(c.points.size());
      for (Vec2 p : c.points)
        corners.push_back({p.x * scale.x + offset.x, p.y * scale.y + offset.y});
      if (!usable_polygon(corners)) return nullptr;
      // Set builds the convex hull itself, so the winding that a negative scale reverses does no
      // harm, and a concave outline is filled out to its hull.
      polygon.Set(corners.data(), static_cast<int32>(corners.size()));
      return &polygon;
    }
  }
  return nullptr;
}

}  // namespace

// A shape that is too small adds nothing, and the collider goes without a fixture. The shapes may
// live on the stack because CreateFixture clones the one it is given.
void add_fixture(Collider& c, b2Body& body, Vec3 scale) {
  b2CircleShape circle;
  b2PolygonShape polygon;
  const b2Shape* shape = make_shape(c, scale, circle, polygon);
  if (!shape) return;
  b2FixtureDef def;
  def.shape = shape;
  def.density = c.density;
  def.friction = c.friction;
  def.restitution = c.restitution;
  def.isSensor = c.sensor;
  def.filter.categoryBits = static_cast<uint16>(c.category);
  def.filter.maskBits = static_cast<uint16>(c.mask);
  // The fixture holds the collider's bare address, which contacts are traced back through; it must
  // be zeroed before the collider goes, as PhysicsWorld::destroy does.
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  body.CreateFixture(&def);
}

// Null settings mean an object with colliders but no Body2D: it gets a static body with Box2D's
// defaults. The world must not be inside a step, when Box2D creates no bodies.
b2Body* create_body(b2World& world, GameObject& object, const Body2D* settings) {
  const Transform& t = object.transform();
  const Vec3 p = t.position();
  b2BodyDef def;
  def.position.Set(p.x, p.y);
  def.angle = t.rotation() * kDegToRad;
  def.enabled = object.active_in_scene();
  def.type = b2_staticBody;
  if (settings) {
    def.type = to_b2(settings->type);
    def.gravityScale = settings->gravity_scale;
    def.linearDamping = settings->linear_damping;
    def.angularDamping = settings->angular_damping;
    def.fixedRotation = settings->fixed_rotation;
    def.allowSleep = settings->allow_sleep;
    def.bullet = settings->continuous;
  }
  b2Body* body = world.CreateBody(&def);
  const Vec3 scale = t.world_scale();
  for (const auto& c : object.components())
    if (auto* collider = dynamic_cast<Collider*>(c.get())) add_fixture(*collider, *body, scale);
  return body;
}

}  // namespace kb
