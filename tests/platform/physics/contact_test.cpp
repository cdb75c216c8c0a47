/*
 * Checks what scripts hear when Box2D shapes touch: hits between solid shapes, and enter and exit
 * for sensors. ContactProbe components append lines such as "hit Ball>Ground", listener first, to
 * one shared log, which the tests compare after running frames. The log outlives a scene, so it is
 * cleared before each test or case. Some probes also hide, destroy or clone objects from inside
 * the callback, and bodies and activity must still agree afterwards.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/platform/physics/contact_probe.hpp"
#include "tests/support/bare_scene.hpp"

namespace kb {
namespace {

using test::ContactProbe;
using Lines = std::vector<std::string>;

Lines& lines() {
  return ContactProbe::log();
}

// Lines [from, to) of the log, sorted: the two sides of one contact may come in either order.
Lines sorted(std::size_t from, std::size_t to) {
  // Indices past the end are clamped to the log's size, so sorted(0, 9) on a log of two lines
  // yields both. A short log then fails the comparison instead of being read out of bounds.
  const auto at = [](std::size_t i) {
    return lines().begin() + static_cast<std::ptrdiff_t>(std::min(i, lines().size()));
  };
  Lines part(at(from), at(to));
  std::sort(part.begin(), part.end());
  return part;
}

// Ground 20 m wide with its top at y = 0, a static body made for a collider alone.
constexpr const char* kGround =
    R"({"name": "Ground", "position": [0, -0.5], "components": [
      {"class": "Collider", "size": [20, 1]}, {"class": "ContactProbe"}]})";

class ContactTest : public ::testing::Test {
 protected:
  void SetUp() override { lines().clear(); }
  // The ground comes first with a comma after it, so the argument must be one or more JSON objects
  // separated by commas, without enclosing brackets.
  void load(const std::string& objects) {
    bare.load_json(R"({"objects": [)" + std::string(kGround) + "," + objects + "]}");
  }
  GameObject& object(const char* name) { return *bare.object(name); }
  b2World& world() { return bare.scene().service<PhysicsWorld>().world(); }
  test::BareScene bare{test::register_contact_probe};
};

TEST_F(ContactTest, TeleportedSleepingBodyStillMeetsTheGround) {
  load(R"({"name": "Bullet", "position": [0, 10], "components": [
    {"class": "Body2D", "gravity_scale": 0}, {"class": "Collider", "size": [0.3, 0.1]},
    {"class": "ContactProbe"}]})");
  bare.run(60);
  // Sleep is the precondition of this test: Box2D updates no contact between a sleeping body and a
  // static one, so the move below has to wake the bullet for the hit to be found.
  ASSERT_FALSE(object("Bullet").get<Body2D>()->handle()->IsAwake());
  EXPECT_TRUE(lines().empty());
  // The ground spans y from -1 to 0, so this puts the bullet in the middle of it.
  object("Bullet").transform().set_position({3, -0.5f, 0});
  bare.run(1);
  EXPECT_EQ(sorted(0, 9), (Lines{"hit Bullet>Ground", "hit Ground>Bullet"}));
  EXPECT_FLOAT_EQ(object("Bullet").get<Body2D>()->handle()->GetPosition().x, 3);
}

TEST_F(ContactTest, SensorsReportEnterAndExitToBothSides) {
  load(R"({"name": "Zone", "position": [0, 5], "components": [
      {"class": "Collider", "size": [4, 1], "sensor": true}, {"class": "ContactProbe"}]},
    {"name": "Ball", "position": [0, 8], "components": [{"class": "Body2D"},
      {"class": "Collider", "shape": "circle", "radius": 0.5}, {"class": "ContactProbe"}]})");
  // The ball falls 7.5 m, from 8 to 0.5, which takes about 1.24 s of the two seconds run here.
  bare.run(120);
  // Exactly six lines also rules out repeated hits while the ball lies on the ground.
  ASSERT_EQ(lines().size(), 6u);
  EXPECT_EQ(sorted(0, 2), (Lines{"enter Ball>Zone", "enter Zone>Ball"}));
  EXPECT_EQ(sorted(2, 4), (Lines{"exit Ball>Zone", "exit Zone>Ball"}));
  // The zone pushed nothing: the ball fell through it onto the ground.
  EXPECT_EQ(sorted(4, 6), (Lines{"hit Ball>Ground", "hit Ground>Ball"}));
  EXPECT_NEAR(object("Ball").transform().position().y, 0.5f, 0.02f);
}

TEST_F(ContactTest, AnObjectSwitchedOffByTheOtherSideHearsNothing) {
  // Whichever side hears the landing first switches the other off; the other hears nothing.
  load(R"({"name": "Ball", "position": [0, 1], "components": [{"class": "Body2D"},
    {"class": "Collider", "shape": "circle", "radius": 0.5},
    {"class": "ContactProbe", "action": "hide_other"}]})");
  // kGround carries no action, so the ground's probe is given one here, before the first frame.
  object("Ground").get<ContactProbe>()->action = "hide_other";
  bare.run(60);
  ASSERT_EQ(lines().size(), 1u);
  // The listener's name comes first, so this line means the ground's probe ran first and switched
  // the ball off, leaving the ground as the one still active.
  const bool ground_first = lines()[0] == "hit Ground>Ball";
  EXPECT_TRUE(ground_first || lines()[0] == "hit Ball>Ground") << lines()[0];
  EXPECT_EQ(object("Ball").active_in_scene(), !ground_first);
  EXPECT_EQ(object("Ground").active_in_scene(), ground_first);
}

TEST_F(ContactTest, ASwitchedOffBodyLeavesTheZoneItWasIn) {
  load(R"({"name": "Zone", "position": [0, 1], "components": [
      {"class": "Collider", "size": [4, 2], "sensor": true}, {"class": "ContactProbe"}]},
    {"name": "Ball", "position": [0, 0.5], "components": [{"class": "Body2D"},
      {"class": "Collider", "shape": "circle", "radius": 0.5}, {"class": "ContactProbe"}]})");
  // The ball starts inside the zone, touching the ground, so these frames use up the first enter
  // and hit lines.
  bare.run(10);
  lines().clear();
  object("Ball").set_active(false);
  bare.run(1);
  // Only the zone hears the exit, as the ball is already inactive, and losing the ground contact
  // logs nothing.
  EXPECT_EQ(lines(), (Lines{"exit Zone>Ball"}));
  lines().clear();
  // Contacts are made afresh when the body returns, so enter and hit are both logged again.
  object("Ball").set_active(true);
  bare.run(1);
  EXPECT_EQ(sorted(0, 9),
            (Lines{"enter Ball>Zone", "enter Zone>Ball", "hit Ball>Ground", "hit Ground>Ball"}));
}

TEST_F(ContactTest, ScriptsMayChangeTheSceneInsideContactCallbacks) {
  struct Case {
    const char* action;
    int bodies_after;  // Zone, Ground, Ball and what the action leaves
    bool ball_active;
    bool ground_active;
    int zone_exits;  // a ball switched off leaves the zone; a destroyed one is just gone
  };
  // When the ground goes, the ball falls on through the zone, which spans y from -1 to 3, and
  // leaves it once. After a clone it stays on the ground inside the zone, so there is no exit.
  const Case cases[] = {
      {"hide_self", 3, false, true, 1},    {"hide_other", 3, true, false, 1},
      {"destroy_self", 2, false, true, 0}, {"destroy_other", 2, true, false, 1},
      {"clone", 4, true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    test::BareScene s{test::register_contact_probe};
    lines().clear();
    // The ball starts inside a trigger zone and lands on the ground; on landing it acts.
    s.load_json(R"({"prefabs": {"Spare": {"components": [{"class": "Body2D"},
        {"class": "Collider"}]}}, "objects": [)" +
                std::string(kGround) + R"(,
      {"name": "Zone", "position": [0, 1], "components": [
        {"class": "Collider", "size": [4, 4], "sensor": true}, {"class": "ContactProbe"}]},
      {"name": "Ball", "position": [0, 2], "components": [{"class": "Body2D"},
        {"class": "Collider", "shape": "circle", "radius": 0.5},
        {"class": "ContactProbe", "action": ")" +
                c.action + R"(", "prefab": "prefab:Spare"}]}]})");
    s.run(120);
    EXPECT_EQ(s.scene().service<PhysicsWorld>().world().GetBodyCount(), c.bodies_after);
    // The lookup gives null for a destroyed object, which counts as not active below.
    GameObject* ball = s.object("Ball");
    GameObject* ground = s.object("Ground");
    EXPECT_EQ(ball && ball->active_in_scene(), c.ball_active);
    EXPECT_EQ(ground && ground->active_in_scene(), c.ground_active);
    if (ball) {
      EXPECT_EQ(ball->get<Body2D>()->handle()->IsEnabled(), c.ball_active);
    }
    // Counts the ball's side alone, so a single landing gives one line, and the action must not
    // make it repeat.
    const auto landings = std::count(lines().begin(), lines().end(), "hit Ball>Ground");
    EXPECT_EQ(landings, 1);
    EXPECT_EQ(std::count(lines().begin(), lines().end(), "exit Zone>Ball"), c.zone_exits);
  }
}

}  // namespace
}  // namespace kb
