// The physics world: Box2D's world, the bodies that move, and the contacts handed to scripts.
#include <functional>
#include <utility>
#include <vector>

#include "platform/physics/box2d.hpp"
#include "platform/physics/roster.hpp"
#include "platform/script/script.hpp"

namespace kb {

// ---- the world ----

struct ContactEvent {
  enum class Kind : std::uint8_t { Collision, TriggerEnter, TriggerExit };
  Kind kind;
  Collider* a;
  Collider* b;
};

// Box2D forbids changing the world inside its callbacks: this only writes the contacts down.
// Ends that happen outside a step (a body disabled by a script) wait for the next dispatch.
class ContactRecorder : public b2ContactListener {
 public:
  explicit ContactRecorder(std::vector<ContactEvent>& out) : out_(out) {}

  void BeginContact(b2Contact* contact) override {
    record(contact, ContactEvent::Kind::Collision, ContactEvent::Kind::TriggerEnter);
  }
  void EndContact(b2Contact* contact) override {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    if (a->IsSensor() || b->IsSensor())
      record(contact, ContactEvent::Kind::TriggerExit, ContactEvent::Kind::TriggerExit);
  }

 private:
  void record(b2Contact* contact, ContactEvent::Kind solid, ContactEvent::Kind sensor) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    Collider* ca = collider_of(a);
    Collider* cb = collider_of(b);
    // A fixture whose object is being removed has no collider any more.
    if (!ca || !cb) return;
    out_.push_back({a->IsSensor() || b->IsSensor() ? sensor : solid, ca, cb});
  }

  std::vector<ContactEvent>& out_;
};

struct PhysicsWorld::Impl {
  b2World world{b2Vec2(0.0f, -9.81f)};
  std::vector<ContactEvent> events;
  ContactRecorder recorder{events};
  // Non-static bodies in creation order (parents before children); null where one was removed.
  std::vector<Body2D*> moving;
  std::size_t holes = 0;
  // Of those, the switched-on ones, which a step may move: with every level in the scene most
  // are switched off. Made again after a body joins, leaves or is switched.
  std::vector<Body2D*> moving_on;
  bool moving_changed = true;
  BodyRoster roster;
  // Work asked for while Box2D is inside a step, done right after it.
  std::vector<std::function<void()>> after_step;

  Impl() { world.SetContactListener(&recorder); }
  ~Impl() { roster.link_all(world); }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  b2Body* create(GameObject& object, const Body2D* settings) {
    b2Body* body = create_body(world, object, settings);
    roster.created(*body);
    return body;
  }

  template <class F>
  void when_unlocked(F&& f) {
    if (world.IsLocked())
      after_step.emplace_back(std::forward<F>(f));
    else
      f();
  }
};

void PhysicsWorld::close_holes() {
  if (impl_->holes == 0) return;
  std::erase(impl_->moving, nullptr);
  for (std::size_t i = 0; i < impl_->moving.size(); ++i) impl_->moving[i]->link_.value.slot = i;
  impl_->holes = 0;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

b2World& PhysicsWorld::world() {
  return impl_->world;
}

void PhysicsWorld::set_gravity(Vec2 g) {
  impl_->world.SetGravity(to_b2(g));
}

Vec2 PhysicsWorld::gravity() const {
  return from_b2(impl_->world.GetGravity());
}

// Each collider learns which fixture is its own.
void PhysicsWorld::link_fixtures(b2Body& body) {
  for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
    collider_of(f)->link_.value.fixture = f;
}

void PhysicsWorld::attach(Body2D& b) {
  auto& link = b.link_.value;
  link.world = this;
  link.body = impl_->create(b.object(), &b);
  link_fixtures(*link.body);
  b.previous_position_ = from_b2(link.body->GetPosition());
  b.previous_angle_ = link.body->GetAngle() * kRadToDeg;
  if (b.type == Body2D::Type::Static) return;
  link.slot = impl_->moving.size();
  impl_->moving.push_back(&b);
  impl_->moving_changed = true;
}

void PhysicsWorld::attach(Collider& c) {
  auto& link = c.link_.value;
  link.world = this;
  if (link.fixture) return;  // made with its body
  GameObject& object = c.object();
  b2Body* carrier = nullptr;
  if (Body2D* b = object.get<Body2D>()) {
    carrier = b->handle();  // null until the body attaches; it then adds every collider
  } else if (Collider* first = object.get<Collider>(); first == &c) {
    link.own_body = impl_->create(object, nullptr);
    link_fixtures(*link.own_body);
    return;
  } else {
    carrier = first->link_.value.own_body;
  }
  if (!carrier) return;
  add_fixture(c, *carrier, object.transform().world_scale());
  link_fixtures(*carrier);
}

void PhysicsWorld::release(Body2D& b) {
  auto& link = b.link_.value;
  if (link.slot != Body2D::kNoSlot) {
    impl_->moving[link.slot] = nullptr;
    ++impl_->holes;
    impl_->moving_changed = true;
    link.slot = Body2D::kNoSlot;
  }
  destroy(link.body, b.object());
  link.body = nullptr;
}

void PhysicsWorld::release(Collider& c) {
  destroy(c.link_.value.own_body, c.object());
  c.link_.value.own_body = nullptr;
}

void PhysicsWorld::destroy(b2Body* body, GameObject& object) {
  // The fixtures forget their colliders first, so that the ends of their contacts go unheard.
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    collider_of(f)->link_.value.fixture = nullptr;
    f->GetUserData().pointer = 0;
  }
  std::erase_if(impl_->events, [&](const ContactEvent& e) {
    return &e.a->object() == &object || &e.b->object() == &object;
  });
  impl_->when_unlocked([impl = impl_.get(), body] {
    impl->roster.destroying(*body);
    impl->world.DestroyBody(body);
  });
}

void PhysicsWorld::set_enabled(b2Body* body, bool enabled) {
  impl_->when_unlocked([impl = impl_.get(), body, enabled] {
    body->SetEnabled(enabled);
    impl->roster.switched(*body);
    impl->moving_changed = true;
  });
}

void PhysicsWorld::move(b2Body* body, const Transform& t) {
  const Vec3 p = t.position();
  const b2Vec2 position(p.x, p.y);
  const float angle = t.rotation() * kDegToRad;
  impl_->when_unlocked([body, position, angle] {
    body->SetTransform(position, angle);
    // A sleeping body that was put somewhere would report no contact there.
    body->SetAwake(true);
  });
}

void PhysicsWorld::forced(b2Body& body) {
  impl_->roster.forced(body);
}

void PhysicsWorld::fixed_step(float dt) {
  close_holes();
  impl_->roster.before_step(impl_->world);
  impl_->world.Step(dt, velocity_iterations, position_iterations);
  for (auto& f : impl_->after_step) f();
  impl_->after_step.clear();
  write_back();
  dispatch();
}

void PhysicsWorld::write_back() {
  if (impl_->moving_changed) {
    impl_->moving_changed = false;
    impl_->moving_on.clear();
    for (Body2D* b : impl_->moving)
      if (b && b->link_.value.body->IsEnabled()) impl_->moving_on.push_back(b);
  }
  for (Body2D* b : impl_->moving_on) {
    const b2Body* body = b->link_.value.body;
    Transform& t = b->object().transform();
    const Vec3 p = t.position();
    b->previous_position_ = {p.x, p.y};
    b->previous_angle_ = t.rotation();
    t.set_world_from_body(from_b2(body->GetPosition()), body->GetAngle() * kRadToDeg);
  }
}

namespace {

// Hands one side of a contact to the scripts of `self`'s object.
void deliver(ContactEvent::Kind kind, Collider& self, Collider& other) {
  GameObject& object = self.object();
  const auto& components = object.components();
  // A callback may add a component to its own object: walk by index.
  for (std::size_t i = 0; i < components.size(); ++i) {
    auto* s = dynamic_cast<Script*>(components[i].get());
    if (!s || !s->running()) continue;
    switch (kind) {
      case ContactEvent::Kind::Collision:
        s->on_collision_begin(other.object());
        break;
      case ContactEvent::Kind::TriggerEnter:
        s->on_trigger_enter(other);
        break;
      case ContactEvent::Kind::TriggerExit:
        s->on_trigger_exit(other);
        break;
    }
  }
}

}  // namespace

void PhysicsWorld::dispatch() {
  auto& events = impl_->events;
  // Callbacks that switch objects off end contacts, which join the list as it is walked.
  for (std::size_t i = 0; i < events.size(); ++i) {
    const ContactEvent e = events[i];
    deliver(e.kind, *e.a, *e.b);
    deliver(e.kind, *e.b, *e.a);
    ++contacts_dispatched_;
  }
  events.clear();
}

}  // namespace kb
