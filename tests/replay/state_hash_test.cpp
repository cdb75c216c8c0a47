/*
 * Hashes running sessions and compares the results: equal runs must agree, and a small change must
 * alter the total and exactly one named part. The sessions come from a fixture that loads the
 * scene and advances it, so hashes are taken of a game under way. A table pairs a mutation with
 * the name of the part expected to differ, and a fresh fixture for each row keeps one mutation out
 * of the next. The hex text form of a hash is tested separately, without a session.
 */
#include "platform/replay/state_hash.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "app/headless/fields.hpp"
#include "app/headless/session.hpp"
#include "game/ball/ball_motion.hpp"
#include "platform/physics/physics.hpp"
#include "platform/store/store.hpp"

namespace kb {
namespace {

const std::filesystem::path kScene = std::filesystem::path(KB_SOURCE_DIR) / "content/scene.json";

struct Game {
  Game() {
    session.load(kScene);
    session.run(90);
  }
  Session session;
  // Needs an object named Ball in the loaded scene; the lookup is dereferenced directly, and
  // motion() builds on it.
  GameObject& ball() { return *session.object("Ball"); }
  BallMotion& motion() { return *ball().get<BallMotion>(); }
};

TEST(StateHash, TheSameRunGivesTheSameHash) {
  Game a, b;
  EXPECT_EQ(hash_state(a.session.scene()).total, hash_state(b.session.scene()).total);
  // Advancing only one session rules out a hash that agrees because it ignores the state.
  a.session.run(1);
  EXPECT_NE(hash_state(a.session.scene()).total, hash_state(b.session.scene()).total);
}

// One bit changed in each kind of state changes the hash, and the part that holds it.
TEST(StateHash, EveryPieceOfStateCountsAndIsNamed) {
  // Large enough to alter a float rotation below 2 in magnitude; from 2 upwards, adding 1e-7
  // rounds back to the same value.
  const float tiny = 1e-7f;
  const struct {
    const char* what;
    std::function<void(Game&)> change;
    const char* part;
  } cases[] = {
      {"activity", [](Game& g) { g.session.object("level3")->set_active(true); }, "level3"},
      {"world transform",
       [&](Game& g) {
         Transform& t = g.session.object("Main Camera")->transform();
         t.set_rotation(t.rotation() + tiny);
       },
       "Main Camera"},
      {"body velocity",
       [](Game& g) {
         Body2D& b = *g.ball().get<Body2D>();
         b.set_velocity({b.velocity().x, std::nextafter(b.velocity().y, 1.0f)});
       },
       "Ball"},
      {"body angular velocity",
       [](Game& g) { g.ball().get<Body2D>()->set_angular_velocity(1e-3f); }, "Ball"},
      {"reflected float",
       [](Game& g) { g.motion().push_force = std::nextafter(g.motion().push_force, 1e9f); },
       "Ball"},
      {"reflected reference",
       [](Game& g) {
         // The field is reached by name through reflection, so the cast holds only while BallAct
         // is a GameObject pointer.
         Component& menu = *find_component(*g.session.object("GameManager"), "MainMenuScript");
         *static_cast<GameObject**>(find_field(menu, "BallAct")->address(menu)) = nullptr;
       },
       "GameManager"},
      {"delayed call", [](Game& g) { g.motion().invoke("jump", 5); }, "delayed calls"},
      {"stored value", [](Game& g) { g.session.scene().service<Store>().write_int("SoundOff", 1); },
       "stored values"},
  };
  for (const auto& c : cases) {
    Game g;
    const StateHash before = hash_state(g.session.scene());
    c.change(g);
    const StateHash after = hash_state(g.session.scene());
    EXPECT_NE(before.total, after.total) << c.what;
    // The loop below pairs parts by index, so a differing count must stop the test first.
    ASSERT_EQ(before.parts.size(), after.parts.size()) << c.what;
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
  // Exactly 16 lowercase digits are accepted: this one has 15, and the next has the right length
  // but capitals.
  EXPECT_FALSE(from_hex("fedcba987654321", v));
  EXPECT_FALSE(from_hex("FEDCBA9876543210", v));
}

}  // namespace
}  // namespace kb
