#include <gtest/gtest.h>

#include "tests/support/bare_scene.hpp"
#include "tests/support/probe.hpp"

namespace kb {
namespace {

using test::entries;
using test::Probe;

class LoopTest : public ::testing::Test {
 protected:
  void SetUp() override { Probe::log().clear(); }
  test::BareScene bare{test::register_probe};
};

TEST_F(LoopTest, OneFrameRunsItsPhasesInOrder) {
  bare.load_json(R"({"objects": [
    {"name": "a", "components": [{"class": "Probe", "label": "a", "delay": 0}]},
    {"name": "b", "components": [{"class": "Probe", "label": "b"}]}]})");
  bare.object("a")->get<Probe>()->invoke("Ping", 0);
  bare.frame(1.0f / 60.0f);
  const std::vector<std::string> want = {"start:a",  "start:b", "fixed:a", "fixed:b", "update:a",
                                         "update:b", "Ping:a",  "late:a",  "late:b"};
  EXPECT_EQ(Probe::log(), want);
}

TEST_F(LoopTest, StartsOnceWhenFirstActiveInTheScene) {
  bare.load_json(R"({"objects": [{"name": "p", "active": false, "children": [
    {"name": "c", "components": [{"class": "Probe", "label": "c"}]}]}]})");
  bare.run(3);
  EXPECT_TRUE(entries("start").empty());
  EXPECT_TRUE(entries("update").empty());
  bare.object("p")->set_active(true);
  bare.run(2);
  bare.object("p")->set_active(false);
  bare.run(2);
  bare.object("p")->set_active(true);
  bare.run(1);
  EXPECT_EQ(entries("start").size(), 1u);
  EXPECT_EQ(entries("update").size(), 3u);
}

// Switches the objects of its list on when it starts.
class Waker : public Probe {
 public:
  void start() override {
    Probe::start();
    for (GameObject* o : list) o->set_active(true);
  }
};

TEST(LoopStarts, AStartWakesTheScriptsAfterItNowAndThoseBeforeItAtTheNextLook) {
  Probe::log().clear();
  test::BareScene bare{[](Registry& r) {
    test::register_probe(r);
    r.add<Waker>("Waker");
  }};
  bare.load_json(R"({"objects": [
    {"name": "b", "active": false, "components": [{"class": "Probe", "label": "b"}]},
    {"name": "w", "components": [{"class": "Waker"}]},
    {"name": "a", "active": false, "components": [{"class": "Probe", "label": "a"}]}]})");
  auto* waker = bare.object("w")->get<Waker>();
  waker->label = "w";
  waker->list = {bare.object("b"), bare.object("a")};
  bare.frame();
  // The first look starts w and, after it in scene order, a; the look before the fixed step
  // starts b. Every pass then runs in scene order.
  const std::vector<std::string> want = {"start:w",  "start:a", "start:b",  "fixed:b",
                                         "fixed:w",  "fixed:a", "update:b", "update:w",
                                         "update:a", "late:b",  "late:w",   "late:a"};
  EXPECT_EQ(Probe::log(), want);
}

TEST_F(LoopTest, FixedStepsFollowTheFrameTimeWithAClamp) {
  bare.load_json(R"({"objects": [{"name": "a", "components": [{"class": "Probe"}]}]})");
  struct Case {
    float frame_time;
    int frames;
    std::size_t steps;
  };
  // 1/60 s per step; a frame owes at most 6 steps and its time is clamped to 0.1 s (6 steps).
  // The counts are exact: after each of these frames the float accumulator is back within a
  // few billionths of a second of zero, never a step short.
  for (Case c : {Case{1.0f / 30.0f, 3, 6}, Case{1.0f / 120.0f, 4, 2}, Case{0.5f, 2, 12}}) {
    Probe::log().clear();
    bare.run(c.frames, c.frame_time);
    EXPECT_EQ(entries("fixed").size(), c.steps) << "frame time " << c.frame_time;
  }
  const double before = bare.scene().time().game;
  bare.frame(0.5f);
  EXPECT_EQ(bare.scene().time().delta, Loop::kMaxFrameTime);
  // The game clock is a double: it gains the clamped frame time with a rounding of its own.
  EXPECT_NEAR(bare.scene().time().game - before, Loop::kMaxFrameTime, 1e-12);
}

TEST_F(LoopTest, PauseStopsGameTimeButNotRealTime) {
  bare.load_json(R"({"objects": [{"name": "a", "components": [{"class": "Probe"}]}]})");
  bare.run(1);
  Probe::log().clear();
  const double game = bare.scene().time().game;
  const double real = bare.scene().time().real;
  bare.loop().pause();
  bare.run(10);
  EXPECT_TRUE(Probe::log().empty());
  EXPECT_DOUBLE_EQ(bare.scene().time().game, game);
  EXPECT_GT(bare.scene().time().real, real);
  bare.loop().resume();
  bare.run(1);
  EXPECT_EQ(entries("update").size(), 1u);
}

TEST_F(LoopTest, SameFrameTimesGiveTheSameGame) {
  auto run = [] {
    Probe::log().clear();
    test::BareScene s{test::register_probe};
    s.load_json(R"({"objects": [{"name": "a", "components": [{"class": "Probe", "label": "a"}]},
      {"name": "b", "components": [{"class": "Probe", "label": "b", "delay": 0.3}]}]})");
    s.object("b")->get<Probe>()->invoke("PingLater", 0.25f);
    for (int i = 0; i < 40; ++i) s.frame(i % 3 ? 0.016f : 0.033f);
    return Probe::log();
  };
  EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace kb
