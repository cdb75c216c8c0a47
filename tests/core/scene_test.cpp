/*
 * Loads small scenes from JSON text and checks the object tree: the active state, transforms and
 * destruction each pass from parent to child, and a clone gets references of its own. Each test
 * loads its scene first and then looks objects up by name in the session. Destruction also needs a
 * further frame before its effect can be seen.
 */
#include <gtest/gtest.h>

#include "tests/support/probe.hpp"

namespace kb {
namespace {

using test::Probe;

class SceneTest : public ::testing::Test {
 protected:
  // The log is reached through the class and not through a session, so it outlives each test's
  // session and is emptied before the next.
  void SetUp() override { Probe::log().clear(); }
  Session session{test::probe_options()};
};

TEST_F(SceneTest, ActivityInTheSceneFollowsEveryParent) {
  session.load_json(R"({"objects": [
    {"name": "root", "children": [
      {"name": "mid", "children": [{"name": "leaf"}]}]}]})");
  GameObject& root = *session.object("root");
  GameObject& mid = *session.object("mid");
  GameObject& leaf = *session.object("leaf");
  root.set_active(false);
  EXPECT_FALSE(leaf.active_in_scene());
  EXPECT_TRUE(leaf.active_self());
  mid.set_active(false);
  root.set_active(true);
  // The root is active again, but mid's own flag is still false, and one inactive ancestor is
  // enough to keep the leaf out.
  EXPECT_FALSE(leaf.active_in_scene());
  mid.set_active(true);
  EXPECT_TRUE(leaf.active_in_scene());
  // Finding by name or tag sees only objects active in the scene.
  root.set_active(false);
  EXPECT_EQ(session.scene().find_with_name("leaf"), nullptr);
  root.set_active(true);
  EXPECT_EQ(session.scene().find_with_name("leaf"), &leaf);
}

TEST_F(SceneTest, WorldTransformComposesParents) {
  session.load_json(R"({"objects": [
    {"name": "p", "position": [10, 0, 1], "rotation": 90, "scale": [2, 2, 1],
     "children": [{"name": "c", "position": [1, 0, 0]}]}]})");
  Transform& c = session.object("c")->transform();
  EXPECT_NEAR(c.position().x, 10, 1e-5);
  // The child's local (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2) and added to
  // the parent's (10, 0), which gives (10, 2).
  EXPECT_NEAR(c.position().y, 2, 1e-5);
  EXPECT_NEAR(c.position().z, 1, 1e-5);
  EXPECT_NEAR(c.rotation(), 90, 1e-5);
  // Positions are set in world space, so the parent's transform has to be undone: (4, 5) less (10,
  // 0) is (-6, 5), turned back (5, 6), halved (2.5, 3) as the local position.
  c.set_position({4, 5, 1});
  EXPECT_NEAR(c.position().x, 4, 1e-4);
  EXPECT_NEAR(c.position().y, 5, 1e-4);
  c.set_rotation(0);
  // With a world rotation of 0, the step of 3 goes along the world's x and is not doubled by the
  // parent's scale: 4 becomes 7.
  c.move_along_x(3);
  EXPECT_NEAR(c.position().x, 7, 1e-4);
}

TEST_F(SceneTest, CloneIsANewTreeWhoseReferencesPointAtItsOwnObjects) {
  session.load_json(R"({
    "prefabs": {"Rocket": {"id": "self", "children": [{"name": "Boom"}],
      "components": [{"class": "Probe", "label": "r", "other": "self/Boom"}]}},
    "objects": [{"id": "outside", "name": "Outside"},
      {"id": "src", "name": "Src", "children": [{"name": "Part"}],
       "components": [{"class": "Probe", "other": "src/Part", "list": ["src", "outside"]}]}]})");
  GameObject* tmpl = session.scene().find_template("Rocket");
  ASSERT_NE(tmpl, nullptr);
  EXPECT_EQ(tmpl->name(), "Rocket");
  // A clone of a live object: references inside its tree move, others stay.
  GameObject& src_copy = session.scene().instantiate(*session.object("Src"), {}, 0);
  EXPECT_EQ(src_copy.get<Probe>()->other, src_copy.find_child("Part"));
  EXPECT_EQ(src_copy.get<Probe>()->list[0], &src_copy);
  EXPECT_EQ(src_copy.get<Probe>()->list[1], session.object("Outside"));
  // Two clones of one template show that each refers to its own Boom, not to the template's or to
  // the other clone's.
  GameObject& a = session.scene().instantiate(*tmpl, {3, 4, 0}, 45);
  GameObject& b = session.scene().instantiate(*tmpl, {0, 0, 0}, 0);
  auto* pa = a.get<Probe>();
  ASSERT_NE(pa, nullptr);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(pa->other, a.find_child("Boom"));
  EXPECT_NE(pa->other, b.find_child("Boom"));
  EXPECT_NEAR(a.transform().position().x, 3, 1e-6);
  EXPECT_NEAR(a.transform().rotation(), 45, 1e-6);
}

TEST_F(SceneTest, DestroyIsCarriedOutAtTheEndOfTheFrame) {
  session.load_json(R"({"objects": [{"name": "a", "children": [{"name": "b"}],
    "components": [{"class": "Probe", "label": "a"}]}]})");
  session.frame();
  GameObject* a = session.object("a");
  session.scene().destroy(*a);
  // Until the frame ends the object can still be found, so code running in the same frame may go
  // on using it.
  EXPECT_NE(session.object("a"), nullptr);
  session.frame();
  EXPECT_EQ(session.object("a"), nullptr);
  // The child goes with its parent, and the scene's list of scripts no longer holds the probe.
  EXPECT_EQ(session.object("b"), nullptr);
  EXPECT_TRUE(session.scene().scripts().empty());
}

}  // namespace
}  // namespace kb
