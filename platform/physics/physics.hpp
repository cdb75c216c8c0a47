// platform/physics: 2D bodies and colliders on Box2D, contacts dispatched after the step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/scene.hpp"
#include "platform/script/reflect.hpp"

class b2Body;
class b2Fixture;
class b2World;

namespace kb {

class Body2D;
class PhysicsWorld;

// A shape on a body. Colliders live on the same object as their Body2D; an object with
// colliders and no body gets a static one. Loaded fields use the names below. The object's
// world scale when it joins the scene scales the shape.
class Collider : public Component {
 public:
  enum class Shape { Circle, Box, Polygon };

  Shape shape = Shape::Box;
  float radius = 0.5f;       // circle
  Vec2 size{1, 1};           // box: full width and height
  Vec2 offset{0, 0};         // centre relative to the object
  float angle = 0;           // box rotation relative to the object, degrees
  std::vector<Vec2> points;  // polygon, 3 to 8 corners, relative to the object
  float density = 1;
  float friction = 0.2f;
  float restitution = 0;
  bool sensor = false;  // a trigger volume: reports enter and exit, never pushes
  int category = 1;     // collision filtering bits
  int mask = 0xFFFF;

  Body2D* body() const;
  b2Fixture* fixture() const { return link_.value.fixture; }

  void on_attach() override;
  void on_detach() override;
  void on_active_changed(bool active) override;
  void on_transform_set() override;
  bool follows_transform() const override { return true; }

  static void reflect(ClassBuilder<Collider>& c);

 private:
  friend class PhysicsWorld;
  struct Link {
    b2Fixture* fixture = nullptr;
    b2Body* own_body = nullptr;  // the static body of an object without a Body2D
    PhysicsWorld* world = nullptr;
  };
  NotCopied<Link> link_;
};

// The 2D body of an object. It follows its object: disabled while the object is not active in
// the scene, moved when a script sets the object's position, destroyed with it.
class Body2D : public Component {
 public:
  enum class Type { Static, Dynamic, Kinematic };

  Type type = Type::Dynamic;
  float gravity_scale = 1;
  float linear_damping = 0;
  float angular_damping = 0;
  bool fixed_rotation = false;
  bool allow_sleep = true;  // bodies moved by setting their position must not sleep
  bool continuous = false;  // Box2D's bullet flag: swept collision against other bodies

  Vec2 velocity() const;
  void set_velocity(Vec2 v);
  // Degrees per second, counter-clockwise positive.
  float angular_velocity() const;
  void set_angular_velocity(float degrees_per_second);
  float get_gravity_scale() const { return gravity_scale; }
  void set_gravity_scale(float scale);
  // A continuous force at the centre, integrated over the next step (not an impulse).
  void add_force(Vec2 force);
  float mass() const;
  Vec2 position() const;

  b2Body* handle() const { return link_.value.body; }
  // Where the body was before the last step, for drawing between steps.
  Vec2 previous_position() const { return previous_position_; }
  float previous_angle() const { return previous_angle_; }

  void on_attach() override;
  void on_detach() override;
  void on_active_changed(bool active) override;
  void on_transform_set() override;
  bool follows_transform() const override { return true; }

  static void reflect(ClassBuilder<Body2D>& c);

 private:
  friend class PhysicsWorld;
  struct Link {
    b2Body* body = nullptr;
    PhysicsWorld* world = nullptr;
    // Place in the world's list of bodies that write back; static bodies have none.
    std::size_t slot = kNoSlot;
  };
  static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
  NotCopied<Link> link_;
  Vec2 previous_position_;
  float previous_angle_ = 0;
};

class JsonReaders;
// What content files give of bodies and colliders beyond their fields: types, shapes, corners.
void add_physics_json_readers(JsonReaders& readers);

// The Box2D world: steps it at the fixed rate, writes body placements back to their objects,
// and dispatches the contacts found in the step to the scripts of both objects.
class PhysicsWorld : public System {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  void set_gravity(Vec2 g);
  Vec2 gravity() const;
  int velocity_iterations = 8;
  int position_iterations = 3;

  void fixed_step(float dt) override;
  b2World& world();

  // Counters for tests and benchmarks.
  std::uint64_t contacts_dispatched() const { return contacts_dispatched_; }

 private:
  friend class Body2D;
  friend class Collider;
  struct Impl;

  void attach(Body2D& body);
  void attach(Collider& collider);
  void release(Body2D& body);
  void release(Collider& collider);
  void destroy(b2Body* body, GameObject& object);
  void set_enabled(b2Body* body, bool enabled);
  void move(b2Body* body, const Transform& transform);
  void forced(b2Body& body);
  static void link_fixtures(b2Body& body);
  void close_holes();
  void write_back();
  void dispatch();

  std::unique_ptr<Impl> impl_;
  std::uint64_t contacts_dispatched_ = 0;
};

}  // namespace kb
