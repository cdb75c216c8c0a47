// The projectile room on Box2D alone.
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "bench/room.hpp"

namespace kb::bench {

namespace {

// Starts at 1, so a fixture whose user data was never set, 0 in Box2D, matches no kind.
enum class Kind : uintptr_t { Wall = 1, Ball, Bullet };

Kind kind_of(b2Fixture* f) {
  return static_cast<Kind>(f->GetUserData().pointer);
}

// hx and hy are half extents. Two fixtures meet only if each one's mask holds the other's bits:
// bullets (bits 2, mask 1) pass each other, since 2 & 1 is 0, but meet walls (bits 1, mask
// 0xFFFF).
b2Fixture* add_box(b2Body* body, float hx, float hy, Kind kind, std::uint16_t bits,
                   std::uint16_t mask) {
  b2PolygonShape box;
  box.SetAsBox(hx, hy);
  b2FixtureDef def;
  def.shape = &box;
  def.density = 1;
  def.friction = kFriction;
  def.filter.categoryBits = bits;
  def.filter.maskBits = mask;
  def.userData.pointer = static_cast<uintptr_t>(kind);
  return body->CreateFixture(&def);
}

// Notes which bullets touched a wall in the step; they are put back after it.
class Listener : public b2ContactListener {
 public:
  // Filled during the step, while Box2D's world is locked and a body cannot be moved. Holds one
  // entry per wall contact: a bullet that meets two walls in one step is listed twice, draws two
  // placements and keeps the second.
  std::vector<b2Body*> to_respawn;
  Counts counts;

  void BeginContact(b2Contact* contact) override {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    // The pair can come in either order; after the swap a is the bullet if there is one, and the
    // ball touching the floor drops out.
    if (kind_of(a) != Kind::Bullet) std::swap(a, b);
    if (kind_of(a) != Kind::Bullet) return;
    if (kind_of(b) == Kind::Wall) {
      ++counts.wall;
      to_respawn.push_back(a->GetBody());
    } else if (kind_of(b) == Kind::Ball) {
      ++counts.ball;
    }
  }
};

// A bullet and, until its next step, the placement it was given: a game object keeps its
// heading in degrees, so a freshly placed bullet moves from exactly what it was given.
struct Bullet {
  b2Body* body;
  Placement fresh;
  bool is_fresh;
};

void place(Bullet& bullet, const Placement& p) {
  bullet.body->SetTransform({p.x, p.y}, p.degrees * kDegToRad);
  // A collision may have left the body moving or spinning, and the solver would carry that on from
  // the new place.
  bullet.body->SetLinearVelocity({0, 0});
  bullet.body->SetAngularVelocity(0);
  bullet.fresh = p;
  bullet.is_fresh = true;
}

void move(Bullet& bullet, float distance) {
  b2Vec2 position = bullet.body->GetPosition();
  float degrees = bullet.body->GetAngle() * kRadToDeg;
  if (bullet.is_fresh) {
    position.Set(bullet.fresh.x, bullet.fresh.y);
    degrees = bullet.fresh.degrees;
    // Later steps start from the body itself, which keeps any push the solver gave it.
    bullet.is_fresh = false;
  }
  const Vec2 d = direction_of(degrees) * distance;
  bullet.body->SetTransform({position.x + d.x, position.y + d.y}, degrees * kDegToRad);
}

}  // namespace

Result run_raw(int count) {
  b2World world(b2Vec2(0.0f, -9.81f));
  Listener listener;
  world.SetContactListener(&listener);
  for (const Wall& w : kWalls) {
    b2BodyDef def;
    def.position.Set(w.x, w.y);
    add_box(world.CreateBody(&def), w.half_width, w.half_height, Kind::Wall, kSolidBits, 0xFFFF);
  }
  {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(0, kBallRadius);
    def.allowSleep = false;
    b2CircleShape circle;
    circle.m_radius = kBallRadius;
    // The filter stays at Box2D's default, bits 1 and mask 0xFFFF, so the ball meets bullets as
    // the walls do.
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = 1;
    fixture.friction = kFriction;
    fixture.userData.pointer = static_cast<uintptr_t>(Kind::Ball);
    world.CreateBody(&def)->CreateFixture(&fixture);
  }
  Dealer dealer;
  std::vector<Bullet> bullets;
  bullets.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const Placement p = dealer.next();
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(p.x, p.y);
    def.angle = p.degrees * kDegToRad;
    def.gravityScale = 0;
    def.allowSleep = false;
    // The bullet's index, read before it is appended; it leads from a body in to_respawn back to
    // its Bullet.
    def.userData.pointer = bullets.size();
    b2Body* body = world.CreateBody(&def);
    add_box(body, kBulletHalfLength, kBulletHalfWidth, Kind::Bullet, kBulletBits, kSolidBits);
    bullets.push_back({body, p, true});
  }

  const float distance = kBulletSpeed * kStep;
  const auto start = std::chrono::steady_clock::now();
  for (int frame = 0; frame < kFrames; ++frame) {
    for (Bullet& b : bullets) move(b, distance);
    world.Step(kStep, 8, 3);
    // Placements are dealt in the order the contacts came, so that order decides where each bullet
    // goes.
    for (b2Body* body : listener.to_respawn)
      place(bullets[body->GetUserData().pointer], dealer.next());
    listener.to_respawn.clear();
  }
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  return {took.count() / kFrames, listener.counts};
}

}  // namespace kb::bench
