/*
 * Checks that the state hash is repeatable and sensitive: equal runs give equal totals, and a tiny
 * change anywhere in the sampled kinds of state shows up. Each test of the hash builds complete
 * worlds, so a change made in one cannot reach another. The hash has a total and a list of named
 * parts, and comparing the parts of two hashes tells where the states differ. The hex text form of
 * a hash value is tested for reading back.
 */
#include "platform/replay/state_hash.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "platform/physics/physics.hpp"
#include "platform/store/store.hpp"
#include "tests/support/bare_scene.hpp"
#include "tests/support/probe.hpp"

namespace kb {
namespace {

// A small world a second after its start: a ball that has fallen onto the ground, a camera,
// a level switched off and a manager whose script refers to the ball.
struct World {
  World() {
    bare.load_json(R"({"objects": [
      {"name": "Main Camera", "position": [0, 0, -10]},
      {"name": "level3", "active": false, "children": [{"name": "Gun"}]},
      {"name": "Ground", "position": [0, -1], "scale": [20, 1, 1], "components": [
        {"class": "Body2D", "type": "static"}, {"class": "Collider", "shape": "box"}]},
      {"id": "ball", "name": "Ball", "position": [0, 2], "components": [
        {"class": "Body2D"}, {"class": "Collider", "shape": "circle", "radius": 0.5},
        {"class": "Probe", "label": "ball", "delay": 0.25}]},
      {"name": "GameManager", "components": [{"class": "Probe", "other": "ball"}]}]})");
    // Ninety frames give the ball time to drop from y = 2, so the hash covers values that physics
    // has produced and not just loaded ones.
    bare.run(90);
  }
  test::BareScene bare{test::register_probe};
  GameObject& ball() { return *bare.object("Ball"); }
  test::Probe& ball_probe() { return *ball().get<test::Probe>(); }
};

TEST(StateHash, TheSameRunGivesTheSameHash) {
  World a, b;
  EXPECT_EQ(hash_state(a.bare.scene()).total, hash_state(b.bare.scene()).total);
  // One more frame in only one of the worlds must be enough to part the totals.
  a.bare.run(1);
  EXPECT_NE(hash_state(a.bare.scene()).total, hash_state(b.bare.scene()).total);
}

// One bit changed in each kind of state changes the hash, and the part that holds it.
TEST(StateHash, EveryPieceOfStateCountsAndIsNamed) {
  const float tiny = 1e-7f;
  const struct {
    const char* what;
    std::function<void(World&)> change;
    const char* part;
  } cases[] = {
      {"activity", [](World& g) { g.bare.object("level3")->set_active(true); }, "level3"},
      {"world transform",
       [&](World& g) {
         // The camera's rotation is 0, where adding 1e-7 gives a different float. Near 90,
         // neighbouring floats lie about 7.6e-6 apart and the sum would round back to the old
         // value.
         Transform& t = g.bare.object("Main Camera")->transform();
         t.set_rotation(t.rotation() + tiny);
       },
       "Main Camera"},
      {"body velocity",
       [](World& g) {
         Body2D& b = *g.ball().get<Body2D>();
         b.set_velocity({b.velocity().x, std::nextafter(b.velocity().y, 1.0f)});
       },
       "Ball"},
      {"body angular velocity",
       [](World& g) { g.ball().get<Body2D>()->set_angular_velocity(1e-3f); }, "Ball"},
      {"reflected float",
       [](World& g) { g.ball_probe().delay = std::nextafter(g.ball_probe().delay, 1e9f); }, "Ball"},
      {"reflected reference",
       [](World& g) { g.bare.object("GameManager")->get<test::Probe>()->other = nullptr; },
       "GameManager"},
      {"delayed call", [](World& g) { g.ball_probe().invoke("Ping", 5); }, "delayed calls"},
      {"stored value", [](World& g) { g.bare.scene().service<Store>().write_int("SoundOff", 1); },
       "stored values"},
  };
  for (const auto& c : cases) {
    World g;
    const StateHash before = hash_state(g.bare.scene());
    c.change(g);
    const StateHash after = hash_state(g.bare.scene());
    EXPECT_NE(before.total, after.total) << c.what;
    // The loop below pairs parts by index, so both lists must have the same length.
    ASSERT_EQ(before.parts.size(), after.parts.size()) << c.what;
    // Exactly one name is expected, so a change must not spill into other parts. Switching on
    // level3 also activates its child Gun in the scene, yet level3 alone may differ.
    std::vector<std::string> differing;
    for (std::size_t i = 0; i < before.parts.size(); ++i)
      if (before.parts[i].hash != after.parts[i].hash) differing.push_back(after.parts[i].name);
    EXPECT_EQ(differing, std::vector<std::string>{c.part}) << c.what;
  }
}

TEST(StateHash, HexReadsBack) {
  std::uint64_t v = 0;
  EXPECT_TRUE(from_hex(to_hex(0xfedcba9876543210u), v));
  EXPECT_EQ(v, 0xfedcba9876543210u);
  // Reading takes 16 lower-case digits: this text has 15, and the next one has capitals.
  EXPECT_FALSE(from_hex("fedcba987654321", v));
  EXPECT_FALSE(from_hex("FEDCBA9876543210", v));
}

}  // namespace
}  // namespace kb
