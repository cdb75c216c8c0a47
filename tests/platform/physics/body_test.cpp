/*
 * Checks that the Body2D and Collider components keep a Box2D world in step with the scene: bodies
 * come and go with their objects, shapes take on the object's scale, and simulated motion is
 * written back to transforms. Each test loads a small JSON scene, looks components up by object
 * name, and compares Box2D's state with the scene, in most cases after running some frames. Scenes
 * are built anew for each test or looped case, so no bodies carry over. Bad content has to stop
 * the load with an error that names the place.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "tests/platform/physics/contact_probe.hpp"
#include "tests/support/bare_scene.hpp"

namespace kb {
namespace {

// Box2D angles are in radians while scene rotations are in degrees, so expected angles are
// converted with this.
constexpr float kPi = 3.14159265f;

PhysicsWorld& physics(test::BareScene& s) {
  return s.scene().service<PhysicsWorld>();
}

// Both lookups are dereferenced unchecked, so the name must belong to an existing object that
// holds a Body2D.
Body2D& body(test::BareScene& s, const std::string& name) {
  return *s.object(name)->get<Body2D>();
}

TEST(Body2DTest, FollowsItsObjectThroughActivityClonesAndDestroy) {
  test::BareScene s;
  s.load_json(R"({
    "prefabs": {"Crate": {"components": [{"class": "Body2D"}, {"class": "Collider"}]}},
    "objects": [{"name": "Holder", "children": [
      {"name": "Crate", "prefab": "Crate", "position": [1, 5]}]}]})");
  b2Body* crate = body(s, "Crate").handle();
  ASSERT_NE(crate, nullptr);
  // The prefab's template holds a Body2D too but must stay out of the simulation, or the count
  // below would be 2.
  EXPECT_EQ(s.scene().find_template("Crate")->get<Body2D>()->handle(), nullptr);
  EXPECT_EQ(physics(s).world().GetBodyCount(), 1);

  s.object("Holder")->set_active(false);
  EXPECT_FALSE(crate->IsEnabled());
  s.run(10);
  EXPECT_FLOAT_EQ(crate->GetPosition().y, 5);  // frozen while switched off
  s.object("Holder")->set_active(true);
  EXPECT_TRUE(crate->IsEnabled());

  // Moving the parent moves the child's body with it.
  s.object("Holder")->transform().set_position({10, 0, 0});
  EXPECT_FLOAT_EQ(crate->GetPosition().x, 11);

  // The clone gets a placement of its own, (-4, 2) turned by 30 degrees, which is about 0.5236
  // radians in Box2D. Its body and fixture must be new ones, or the two crates would move as one.
  GameObject& clone = s.scene().instantiate(*s.object("Crate"), {-4, 2, 0}, 30);
  b2Body* copy = clone.get<Body2D>()->handle();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, crate);
  EXPECT_FLOAT_EQ(copy->GetPosition().x, -4);
  EXPECT_NEAR(copy->GetAngle(), 30 * kPi / 180, 1e-6);
  EXPECT_NE(clone.get<Collider>()->fixture(), s.object("Crate")->get<Collider>()->fixture());
  EXPECT_EQ(physics(s).world().GetBodyCount(), 2);

  s.scene().destroy(clone);
  EXPECT_EQ(physics(s).world().GetBodyCount(), 2);  // at the end of the frame
  s.run(1);
  EXPECT_EQ(physics(s).world().GetBodyCount(), 1);
  s.run(30);  // the remaining body still steps and writes back
  EXPECT_LT(s.object("Crate")->transform().position().y, 5);
}

TEST(Body2DTest, ShapesFollowScaleDensityAndFields) {
  test::BareScene s;
  s.load_json(R"({"objects": [
    {"name": "Box", "scale": [2, 3, 1], "components": [{"class": "Body2D"},
      {"class": "Collider", "size": [1, 1], "density": 2, "friction": 0.7, "restitution": 0.25,
       "category": 4, "mask": 3}]},
    {"name": "Wheel", "scale": [2, 1, 1], "components": [{"class": "Body2D"},
      {"class": "Collider", "shape": "circle", "radius": 0.5, "sensor": true}]},
    {"name": "Wedge", "position": [5, 0], "components": [{"class": "Body2D", "type": "static"},
      {"class": "Collider", "shape": "polygon", "points": [[0, 0], [2, 0], [0, 1]]}]},
    {"name": "Flat", "scale": [0, 1, 1], "components": [{"class": "Body2D"},
      {"class": "Collider"}]}]})");
  // Size 1 by 1 at scale 2 by 3 has an area of 6, and density 2 makes the mass 12.
  EXPECT_FLOAT_EQ(body(s, "Box").mass(), 12);
  const b2Fixture* box = s.object("Box")->get<Collider>()->fixture();
  EXPECT_FLOAT_EQ(box->GetFriction(), 0.7f);
  EXPECT_FLOAT_EQ(box->GetRestitution(), 0.25f);
  EXPECT_EQ(box->GetFilterData().categoryBits, 4);
  EXPECT_EQ(box->GetFilterData().maskBits, 3);
  EXPECT_FALSE(box->IsSensor());

  EXPECT_NEAR(body(s, "Wheel").mass(), kPi, 1e-5);  // radius 1 at the larger scale
  EXPECT_TRUE(s.object("Wheel")->get<Collider>()->fixture()->IsSensor());

  EXPECT_EQ(body(s, "Wedge").handle()->GetType(), b2_staticBody);
  // The wedge stands at x = 5, so this point is (0.5, 0.25) in its own frame, inside the triangle
  // because 0.5 / 2 + 0.25 is below 1.
  EXPECT_TRUE(s.object("Wedge")->get<Collider>()->fixture()->TestPoint({5.5f, 0.25f}));

  // Squashed to nothing: no shape, and no abort in Box2D's mass computation.
  EXPECT_EQ(s.object("Flat")->get<Collider>()->fixture(), nullptr);
  // Stepping must also cope with a body that has no fixture.
  s.run(2);
}

TEST(Body2DTest, GravityScaleScalesTheFall) {
  test::BareScene s;
  s.load_json(R"({"objects": [
    {"name": "Full", "position": [0, 100], "components": [{"class": "Body2D"}, {"class": "Collider"}]},
    {"name": "Half", "position": [5, 100], "components": [{"class": "Body2D", "gravity_scale": 0.5},
      {"class": "Collider"}]},
    {"name": "Set", "position": [10, 100], "components": [{"class": "Body2D"}, {"class": "Collider"}]},
    {"name": "None", "position": [15, 100], "components": [{"class": "Body2D", "gravity_scale": 0},
      {"class": "Collider"}]}]})");
  // Set gets its factor through the setter and Half through the JSON field, and both must fall
  // alike.
  body(s, "Set").set_gravity_scale(0.5f);
  EXPECT_FLOAT_EQ(body(s, "Set").get_gravity_scale(), 0.5f);
  s.run(60);
  auto drop = [&](const char* name) { return 100 - s.object(name)->transform().position().y; };
  // Velocity is updated before position, so step k falls k * 9.81 / 3600 m. The numbers 1 to 60
  // add up to 1830, and 9.81 * 1830 / 3600 equals 9.81 * 61 / 120, about 4.99 m.
  EXPECT_NEAR(drop("Full"), 9.81f * 61 / 120, 1e-3);  // 60 fixed steps of semi-implicit Euler
  EXPECT_NEAR(drop("Half"), drop("Full") / 2, 1e-3);
  EXPECT_NEAR(drop("Set"), drop("Full") / 2, 1e-3);
  EXPECT_FLOAT_EQ(drop("None"), 0);
  EXPECT_NEAR(body(s, "Half").velocity().y, -9.81f / 2, 1e-3);
}

TEST(Body2DTest, AngularVelocityIsDegreesPerSecondCounterClockwise) {
  for (float degrees : {90.0f, -45.0f}) {
    test::BareScene s;
    s.load_json(R"({"objects": [{"name": "Spinner", "components": [
      {"class": "Body2D", "gravity_scale": 0}, {"class": "Collider"}]}]})");
    body(s, "Spinner").set_angular_velocity(degrees);
    body(s, "Spinner").set_velocity({2, 0});
    // Sixty steps of 1/60 s make one second, so the object turns by the given degrees and moves 2
    // m. The previous placement is the one after 59 steps.
    s.run(60);
    EXPECT_NEAR(body(s, "Spinner").angular_velocity(), degrees, 1e-3);
    EXPECT_NEAR(s.object("Spinner")->transform().rotation(), degrees, 1e-2);
    EXPECT_NEAR(s.object("Spinner")->transform().position().x, 2, 1e-4);
    // The body's placement before the last step is kept for drawing between steps.
    EXPECT_NEAR(body(s, "Spinner").previous_angle(), degrees * 59 / 60, 1e-2);
    EXPECT_NEAR(body(s, "Spinner").previous_position().x, 2.0f * 59 / 60, 1e-4);
  }
}

TEST(Body2DTest, ContentErrorsNameTheFileObjectAndField) {
  struct Case {
    const char* component;
    const char* field;
  };
  // Each row pairs a component that must be refused with the quoted field the message has to
  // contain. Points are refused when there are fewer than three, when one lacks a coordinate, and
  // when the shape is not declared a polygon. The mask 70000 is above 65535, the largest value
  // Box2D's 16-bit filter holds.
  const Case cases[] = {
      {R"({"class": "Body2D", "type": "floaty"})", "'type'"},
      {R"({"class": "Collider", "shape": "hexagon"})", "'shape'"},
      {R"({"class": "Collider", "shape": "polygon", "points": [[0, 0], [1, 0]]})", "'points'"},
      {R"({"class": "Collider", "points": [[0, 0], [1, 0], [0, 1]]})", "'points'"},
      {R"({"class": "Collider", "shape": "polygon", "points": [[0, 0], [1]]})", "'points'"},
      {R"({"class": "Collider", "shape": "circle", "radius": 0})", "'radius'"},
      {R"({"class": "Collider", "size": [1, -1]})", "'size'"},
      {R"({"class": "Collider", "mask": 70000})", "'mask'"},
      {R"({"class": "Collider", "frictoin": 1})", "'frictoin'"},
  };
  for (const Case& c : cases) {
    test::BareScene s;
    const std::string doc =
        std::string(R"({"objects": [{"name": "Thing", "components": [)") + c.component + "]}]}";
    try {
      s.load_json(doc, "level.json");
      // Reached only when the load did not throw; the failure is recorded and the remaining rows
      // still run.
      ADD_FAILURE() << "loaded " << c.component;
    } catch (const LoadError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("level.json"), std::string::npos) << message;
      EXPECT_NE(message.find("'Thing'"), std::string::npos) << message;
      EXPECT_NE(message.find(c.field), std::string::npos) << message;
    }
  }
}

}  // namespace
}  // namespace kb
