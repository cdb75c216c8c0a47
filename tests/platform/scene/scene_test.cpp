/*
 * Checks the scene tree: activity inherited from parents, world transforms composed through them,
 * cloning, and destruction put off to the end of the frame. Each test loads a JSON scene, changes
 * objects directly and reads the result back, with frames run only where deferred work has to take
 * place. Several tests change a parent and then read a child, because results worked out earlier
 * for the child must not survive such a change.
 */
#include <gtest/gtest.h>

#include "platform/ui/ui.hpp"
#include "tests/support/bare_scene.hpp"
#include "tests/support/probe.hpp"

namespace kb {
namespace {

using test::Probe;

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { Probe::log().clear(); }
  test::BareScene bare{test::register_probe};
};

// An object has its own flag and an effective state, which is on only if its own flag and those of
// its parents are on. Here the leaf's own flag stays on throughout while its effective state
// changes.
TEST_F(SceneTest, ActivityInTheSceneFollowsEveryParent) {
  bare.load_json(R"({"objects": [
    {"name": "root", "children": [
      {"name": "mid", "children": [{"name": "leaf"}]}]}]})");
  GameObject& root = *bare.object("root");
  GameObject& mid = *bare.object("mid");
  GameObject& leaf = *bare.object("leaf");
  root.set_active(false);
  EXPECT_FALSE(leaf.active_in_scene());
  EXPECT_TRUE(leaf.active_self());
  mid.set_active(false);
  root.set_active(true);
  // The root is on again, but mid was switched off itself and still blocks the leaf.
  EXPECT_FALSE(leaf.active_in_scene());
  mid.set_active(true);
  EXPECT_TRUE(leaf.active_in_scene());
  // Finding by name or tag sees only objects active in the scene.
  root.set_active(false);
  EXPECT_EQ(bare.scene().find_with_name("leaf"), nullptr);
  root.set_active(true);
  EXPECT_EQ(bare.scene().find_with_name("leaf"), &leaf);
}

TEST_F(SceneTest, ActiveObjectsWithAComponentFollowActivityComponentsClonesAndDestroys) {
  bare.load_json(R"({"objects": [
    {"name": "a", "components": [{"class": "Button"}]},
    {"name": "g", "children": [{"name": "b"}, {"name": "c", "components": [{"class": "Button"}]}]}]})");
  Scene& scene = bare.scene();
  GameObject* a = bare.object("a");
  GameObject* b = bare.object("b");
  GameObject* c = bare.object("c");
  using List = std::vector<GameObject*>;
  // The list is in scene order, not in the order components were added: b gets its Button last
  // below and still comes before c.
  EXPECT_EQ(scene.active_objects_with<Button>(), (List{a, c}));
  b->add(std::make_unique<Button>());
  EXPECT_EQ(scene.active_objects_with<Button>(), (List{a, b, c}));
  c->add(std::make_unique<Button>());  // a second one changes nothing
  EXPECT_EQ(scene.active_objects_with<Button>(), (List{a, b, c}));
  bare.object("g")->set_active(false);
  EXPECT_EQ(scene.active_objects_with<Button>(), (List{a}));
  bare.object("g")->set_active(true);

  // The clone joins the scene as the last root object, so it ends the list.
  GameObject& copy = scene.instantiate(*a, {}, 0);
  scene.destroy(*b);
  EXPECT_EQ(scene.active_objects_with<Button>(), (List{a, b, c, &copy}));  // until the frame ends
  bare.run(1);
  EXPECT_EQ(scene.active_objects_with<Button>(), (List{a, c, &copy}));
}

TEST_F(SceneTest, WorldTransformComposesParents) {
  bare.load_json(R"({"objects": [
    {"name": "p", "position": [10, 0, 1], "rotation": 90, "scale": [2, 2, 1],
     "children": [{"name": "c", "position": [1, 0, 0]}]},
    {"name": "q", "position": [-5, 0, 0]}]})");
  Transform& c = bare.object("c")->transform();
  // The child's local (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2) and moved by
  // the parent to (10, 2).
  EXPECT_NEAR(c.position().x, 10, 1e-5);
  EXPECT_NEAR(c.position().y, 2, 1e-5);
  EXPECT_NEAR(c.position().z, 1, 1e-5);
  EXPECT_NEAR(c.rotation(), 90, 1e-5);
  // Setting a world position has to undo the parent: the offset (-6, 5) turned back is (5, 6), and
  // halved gives the local position (2.5, 3).
  c.set_position({4, 5, 1});
  EXPECT_NEAR(c.position().x, 4, 1e-4);
  EXPECT_NEAR(c.position().y, 5, 1e-4);
  c.set_rotation(0);
  // The move is 3 units in the world, from 4 to 7, despite the parent's scale of 2.
  c.move_along_x(3);
  EXPECT_NEAR(c.position().x, 7, 1e-4);
  // What a child's placement was worked out to is not kept past a change to a parent.
  const Vec3 local = c.local_position();
  bare.object("p")->transform().set_local_scale({1, 1, 1});
  EXPECT_NEAR(c.world_scale().x, 1, 1e-6);
  // The local position is now (2.5, 1.5), so without the scale the child stands at (10 - 1.5,
  // 2.5).
  EXPECT_NEAR(c.position().x, 10 - local.y, 1e-4);  // a quarter turn, now at scale 1
  EXPECT_NEAR(c.position().y, local.x, 1e-4);
  // A new parent keeps the local placement, not the world one, so x becomes 2.5 - 5 = -2.5.
  bare.object("c")->set_parent(bare.object("q"));
  EXPECT_NEAR(c.position().x, local.x - 5, 1e-4);
  EXPECT_EQ(c.rotation(), c.local_rotation());
}

TEST_F(SceneTest, CloneIsANewTreeWhoseReferencesPointAtItsOwnObjects) {
  bare.load_json(R"({
    "prefabs": {"Rocket": {"id": "self", "children": [{"name": "Boom"}],
      "components": [{"class": "Probe", "label": "r", "other": "self/Boom"}]}},
    "objects": [{"id": "outside", "name": "Outside"},
      {"id": "src", "name": "Src", "children": [{"name": "Part"}],
       "components": [{"class": "Probe", "other": "src/Part", "list": ["src", "outside"]}]}]})");
  // Templates are looked up apart from the live objects, and the clones made from this one must
  // refer to their own Boom, not to the template's or each other's.
  GameObject* tmpl = bare.scene().find_template("Rocket");
  ASSERT_NE(tmpl, nullptr);
  EXPECT_EQ(tmpl->name(), "Rocket");
  // A clone of a live object: references inside its tree move, others stay.
  GameObject& src_copy = bare.scene().instantiate(*bare.object("Src"), {}, 0);
  EXPECT_EQ(src_copy.get<Probe>()->other, src_copy.find_child("Part"));
  EXPECT_EQ(src_copy.get<Probe>()->list[0], &src_copy);
  EXPECT_EQ(src_copy.get<Probe>()->list[1], bare.object("Outside"));
  GameObject& a = bare.scene().instantiate(*tmpl, {3, 4, 0}, 45);
  GameObject& b = bare.scene().instantiate(*tmpl, {0, 0, 0}, 0);
  auto* pa = a.get<Probe>();
  ASSERT_NE(pa, nullptr);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(pa->other, a.find_child("Boom"));
  EXPECT_NE(pa->other, b.find_child("Boom"));
  EXPECT_NEAR(a.transform().position().x, 3, 1e-6);
  EXPECT_NEAR(a.transform().rotation(), 45, 1e-6);
}

TEST_F(SceneTest, DestroyIsCarriedOutAtTheEndOfTheFrame) {
  bare.load_json(R"({"objects": [{"name": "a", "children": [{"name": "b"}],
    "components": [{"class": "Probe", "label": "a"}]}]})");
  bare.frame();
  GameObject* a = bare.object("a");
  bare.scene().destroy(*a);
  // The object can still be found until the frame that carries out the destruction has run; then
  // its child and its script go with it.
  EXPECT_NE(bare.object("a"), nullptr);
  bare.frame();
  EXPECT_EQ(bare.object("a"), nullptr);
  EXPECT_EQ(bare.object("b"), nullptr);
  EXPECT_TRUE(bare.scene().scripts().empty());
}

}  // namespace
}  // namespace kb
