// The bodies Box2D walks in a step: only the switched-on ones, and the step stays Box2D's own.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/physics.hpp"
#include "tests/support/bare_scene.hpp"

namespace kb {
namespace {

constexpr float kStep = 1.0f / 60.0f;

// Four crates in a row above a floor, the middle two under one switch.
constexpr const char* kCrates = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5], "components": [{"class": "Collider", "size": [40, 1]}]},
  {"name": "A", "position": [-6, 2], "components": [{"class": "Body2D"}, {"class": "Collider"}]},
  {"name": "Switch", "children": [
    {"name": "B", "position": [-2, 2], "components": [{"class": "Body2D"}, {"class": "Collider"}]},
    {"name": "C", "position": [2, 2], "components": [{"class": "Body2D"}, {"class": "Collider"}]}]},
  {"name": "D", "position": [6, 2], "components": [{"class": "Body2D"}, {"class": "Collider"}]}]})";

class RosterTest : public ::testing::Test {
 protected:
  void SetUp() override { bare.load_json(kCrates); }
  PhysicsWorld& physics() { return bare.scene().service<PhysicsWorld>(); }
  b2Body* body(const char* name) { return bare.object(name)->get<Body2D>()->handle(); }
  void step() { physics().fixed_step(kStep); }
  // The bodies a step walks, in Box2D's order.
  std::vector<b2Body*> walked() {
    std::vector<b2Body*> list;
    for (b2Body* b = physics().world().GetBodyList(); b; b = b->GetNext()) list.push_back(b);
    return list;
  }
  b2Body* floor() {
    const std::vector<b2Body*> all = walked();
    return all.empty() ? nullptr : all.back();  // the oldest
  }
  test::BareScene bare;
};

TEST_F(RosterTest, SwitchedOffBodiesLeaveTheStepAndComeBackInTheirPlace) {
  b2Body* ground = floor();
  const std::vector<b2Body*> everyone{body("D"), body("C"), body("B"), body("A"), ground};
  ASSERT_EQ(walked(), everyone);  // newest first, as Box2D keeps them

  bare.object("Switch")->set_active(false);
  step();
  EXPECT_EQ(walked(), (std::vector<b2Body*>{body("D"), body("A"), ground}));
  EXPECT_EQ(physics().world().GetBodyCount(), 5);  // still Box2D's bodies

  // A clone made while some are out goes first, and those switched on again take their place.
  GameObject& clone = bare.scene().instantiate(*bare.object("A"), {0, 4, 0}, 0);
  bare.object("Switch")->set_active(true);
  step();
  b2Body* copy = clone.get<Body2D>()->handle();
  EXPECT_EQ(walked(),
            (std::vector<b2Body*>{copy, body("D"), body("C"), body("B"), body("A"), ground}));

  // Destroyed while out of the list: gone from Box2D, and the others step on.
  bare.object("Switch")->set_active(false);
  step();
  bare.scene().destroy(*bare.object("B"));
  bare.scene().destroy(clone);
  bare.run(1);
  EXPECT_EQ(physics().world().GetBodyCount(), 4);
  bare.object("Switch")->set_active(true);
  step();
  EXPECT_EQ(walked(), (std::vector<b2Body*>{body("D"), body("C"), body("A"), ground}));
}

// The crates again on a world of Box2D's own, where every body stays in the list.
struct PlainWorld {
  PlainWorld() {
    add(b2_staticBody, {0, -0.5f}, {20, 0.5f});
    for (const float x : {-6.0f, -2.0f, 2.0f, 6.0f})
      crates.push_back(add(b2_dynamicBody, {x, 2}, {0.5f, 0.5f}));
  }
  b2Body* add(b2BodyType type, b2Vec2 at, b2Vec2 half_size) {
    b2BodyDef def;
    def.type = type;
    def.position = at;
    b2Body* b = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(half_size.x, half_size.y);
    b->CreateFixture(&box, 1);
    return b;
  }
  b2World world{b2Vec2(0.0f, -9.81f)};
  std::vector<b2Body*> crates;
};

TEST_F(RosterTest, AForceOnASwitchedOffBodyEndsWithTheNextStepAsInBox2D) {
  PlainWorld plain;
  const char* names[] = {"A", "B", "C", "D"};
  const auto switch_crate = [&](int i, bool on) {
    bare.object(names[i])->set_active(on);
    plain.crates[static_cast<std::size_t>(i)]->SetEnabled(on);
  };
  const auto push = [&](int i) {
    bare.object(names[i])->get<Body2D>()->add_force({40, 0});
    plain.crates[static_cast<std::size_t>(i)]->ApplyForceToCenter({40, 0}, true);
  };
  const auto step_both = [&] {
    step();
    plain.world.Step(kStep, physics().velocity_iterations, physics().position_iterations);
  };

  // Each push lasts until the next step and counts only if the crate is on at that step: C is
  // pushed while off for a step, D is pushed and switched off before one, B is pushed while off
  // and switched on before one. Only B moves, in both worlds alike.
  switch_crate(1, false);
  switch_crate(2, false);
  step_both();
  push(2);
  step_both();
  push(1);
  push(3);
  switch_crate(3, false);
  switch_crate(1, true);
  switch_crate(2, true);
  step_both();
  switch_crate(3, true);
  for (int i = 0; i < 30; ++i) step_both();

  for (std::size_t i = 0; i < 4; ++i) {
    const b2Body* ours = bare.object(names[i])->get<Body2D>()->handle();
    const b2Body* theirs = plain.crates[i];
    EXPECT_EQ(ours->GetPosition().x, theirs->GetPosition().x) << names[i];
    EXPECT_EQ(ours->GetPosition().y, theirs->GetPosition().y) << names[i];
    EXPECT_EQ(ours->GetLinearVelocity().x, theirs->GetLinearVelocity().x) << names[i];
    EXPECT_EQ(ours->GetAngle(), theirs->GetAngle()) << names[i];
  }
  EXPECT_GT(body("B")->GetLinearVelocity().x, 0);
  EXPECT_EQ(body("C")->GetLinearVelocity().x, 0);
  EXPECT_EQ(body("D")->GetLinearVelocity().x, 0);
}

}  // namespace
}  // namespace kb
