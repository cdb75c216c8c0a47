/*
 * Checks level 20's finale: the timed steps that start when the ball enters the trap, the two
 * cages, the way back to the main menu and the retry. The fixture moves the ball or the bullet
 * into a trigger volume, then advances time to just before and just at an expected moment. Finale
 * times count from the latest trap entry: enter_trap() sets elapsed to zero and until() moves
 * forward from there.
 */
#include "game/outcome/level20.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "app/headless/session.hpp"
#include "tests/support/game_steps.hpp"

namespace kb {
namespace {

using test::advance;
using test::call;
using test::clip_of;

// The volumes are 2 by 2, so ten units between them keep a ball of radius 0.5 in one at a time,
// and kAway is clear of all three.
constexpr Vec3 kAway{0, 50, 0};
constexpr Vec3 kTrap{0, 0, 0};
constexpr Vec3 kCage1{10, 0, 0};
constexpr Vec3 kCage2{20, 0, 0};

// Level 20's trap, its two cages and its retry, with a ball that is moved into their trigger
// volumes and a bullet that is not the ball.
const char* const kLevel20 = R"(
  {"name": "ball", "tag": "Ball", "position": [0, 50], "components": [
    {"class": "Body2D", "gravity_scale": 0, "allow_sleep": false},
    {"class": "Collider", "shape": "circle", "radius": 0.5}]},
  {"name": "bullet", "tag": "Bullet", "position": [0, 70], "components": [
    {"class": "Body2D", "gravity_scale": 0, "allow_sleep": false},
    {"class": "Collider", "shape": "circle", "radius": 0.5}]},
  {"id": "guns", "name": "guns", "active": false},
  {"id": "guctoplama", "name": "guctoplama", "active": false},
  {"id": "gucpatlama", "name": "gucpatlama", "active": false},
  {"id": "Walls", "name": "Walls"}, {"id": "wp", "name": "wp"},
  {"id": "Season2Lock", "name": "Season2Lock"}, {"id": "canvas", "name": "canvas"},
  {"id": "g1", "name": "g1"}, {"id": "g2", "name": "g2"}, {"id": "g3", "name": "g3"},
  {"id": "g4", "name": "g4"}, {"id": "g5", "name": "g5"}, {"id": "g6", "name": "g6"},
  {"id": "kafes", "name": "kafes", "position": [3, 4, 0], "rotation": 30, "scale": [2, 2, 1]},
  {"id": "miniduvar", "name": "miniduvar"}, {"id": "silahlar", "name": "silahlar"},
  {"name": "trap", "components": [{"class": "Collider", "size": [2, 2], "sensor": true},
    {"class": "Level20TuzakAnim", "Lc": "Lc", "anim3": "anim3", "gucanim": "gucanim",
     "wpanim": "wpanim", "guns": "guns", "guctoplama": "guctoplama", "gucpatlama": "gucpatlama",
     "Walls": "Walls", "wp": "wp", "gun1": "g1", "gun2": "g2", "gun3": "g3", "gun4": "g4",
     "gun5": "g5", "gun6": "g6", "Season2Lock": "Season2Lock"}]},
  {"name": "cage1", "position": [10, 0], "components": [
    {"class": "Collider", "size": [2, 2], "sensor": true},
    {"class": "Level20anim1", "anim1": "anim1"}]},
  {"name": "cage2", "position": [20, 0], "components": [
    {"class": "Collider", "size": [2, 2], "sensor": true},
    {"class": "Level20anim2", "anim2": "anim2", "canvas": "canvas"}]},
  {"name": "retry", "components": [{"class": "Level20Retry", "kafes": "kafes",
    "silahlar": "silahlar", "miniduvar": "miniduvar"}]})";

// The members are public because the Step predicates reach them through a Level20Test&, which
// protected access would not allow.
class Level20Test : public ::testing::Test {
 public:
  void SetUp() override {
    session.load_json(test::scene_of({test::player_object("Lc", {"LevelComplateAnim"}),
                                      test::player_object("anim3", {"Level20TuzakAnim"}),
                                      test::player_object("gucanim", {"GüçDalgası"}),
                                      test::player_object("wpanim", {"WpFly"}),
                                      test::player_object("anim1", {"KafesAnim"}),
                                      test::player_object("anim2", {"KafesAnim2"}), kLevel20}));
    session.run(1);
  }
  GameObject& get(const std::string& name) { return *session.object(name); }
  bool active(const std::string& name) { return get(name).active_in_scene(); }
  // Puts the object into a trigger volume and runs the frame in which the volume hears it.
  void move(const std::string& name, Vec3 where) {
    get(name).transform().set_position(where);
    advance(session, 0.1);
  }
  // Runs until `seconds` after the frame of the latest entry.
  void until(double seconds) {
    // Only the difference is advanced, so times must grow between two entries: until(1.4) followed
    // by until(1.5) runs 0.1 s.
    advance(session, seconds - elapsed);
    elapsed = seconds;
  }
  void enter_trap() {
    move("ball", kTrap);
    elapsed = 0;
    ASSERT_EQ(clip_of(session, "anim3"), "Level20TuzakAnim");
  }

  Session session;
  double elapsed = 0;
};

// The time is in seconds after the entry and the text only labels a failure. The predicate must be
// false 0.1 s before that time and true at it.
struct Step {
  double at;
  const char* what;
  std::function<bool(Level20Test&)> done;
};

TEST_F(Level20Test, TheFinaleRunsItsStepsAtTheirTimes) {
  const Step steps[] = {
      {1.5, "guns", [](auto& t) { return t.active("guns"); }},
      {3.5, "power gathering", [](auto& t) { return t.active("guctoplama"); }},
      {8.5, "power explosion",
       [](auto& t) {
         return t.active("gucpatlama") && clip_of(t.session, "gucanim") == "GüçDalgası";
       }},
      {11.5, "walls gone",
       [](auto& t) { return clip_of(t.session, "wpanim") == "WpFly" && !t.active("Walls"); }},
      {16.5, "level complete",
       [](auto& t) {
         return clip_of(t.session, "Lc") == "LevelComplateAnim" && !t.active("Season2Lock");
       }},
  };
  enter_trap();
  for (const Step& s : steps) {
    until(s.at - 0.1);
    EXPECT_FALSE(s.done(*this)) << s.what << " before " << s.at;
    until(s.at);
    EXPECT_TRUE(s.done(*this)) << s.what << " at " << s.at;
  }
}

TEST_F(Level20Test, EveryEntryStartsAnotherSequence) {
  enter_trap();
  move("ball", kAway);
  until(1);
  enter_trap();  // a second sequence, one second behind the first
  // Times now count from the second entry. By 15.5 s here, the first sequence has passed its own
  // 16.5 s and hidden the lock.
  until(15.5);
  EXPECT_FALSE(active("Season2Lock"));
  get("Season2Lock").set_active(true);
  // The lock was shown again by hand, so its hiding at 16.5 s can only come from the second
  // sequence.
  until(16.4);
  EXPECT_TRUE(active("Season2Lock"));
  until(16.5);
  EXPECT_FALSE(active("Season2Lock"));
}

TEST_F(Level20Test, LeavingResetsTheLevelWhileLaterStepsStillRun) {
  get("gucpatlama").transform().set_local_scale({3, 3, 3});
  // Guns 1, 4 and 6 start hidden and the power explosion is scaled to 3, so the reset has
  // something to undo.
  for (const char* g : {"g1", "g4", "g6"}) get(g).set_active(false);
  enter_trap();
  until(5);
  call(*get("trap").get<FinaleSequence>(), "level20tomain");
  // The finale has no step between 3.5 s and 8.5 s, so none disturbs what is checked at 7 s.
  until(7);
  EXPECT_FALSE(active("guns"));
  EXPECT_FALSE(active("guctoplama"));
  EXPECT_FALSE(active("gucpatlama"));
  EXPECT_FALSE(active("wp"));
  EXPECT_TRUE(active("Walls"));
  for (const char* g : {"g1", "g2", "g3", "g4", "g5", "g6"}) EXPECT_TRUE(active(g)) << g;
  EXPECT_EQ(get("gucpatlama").transform().local_scale(), (Vec3{1.4f, 1.4f, 1.4f}));
  // The reset cancels nothing already scheduled: the explosion, the walls and the level-complete
  // clip still come at their usual times.
  until(8.5);
  EXPECT_TRUE(active("gucpatlama"));
  until(11.5);
  EXPECT_FALSE(active("Walls"));
  until(16.5);
  EXPECT_EQ(clip_of(session, "Lc"), "LevelComplateAnim");
  EXPECT_FALSE(active("wp")) << "nothing shows wp again";
}

TEST_F(Level20Test, TheCagesPlayTheirClipsOneAndAHalfSecondsAfterTheBall) {
  move("ball", kCage2);
  EXPECT_FALSE(active("canvas")) << "the controls go at once";
  move("ball", kCage1);
  // Cage 2 was entered 0.1 s before cage 1, so its wait now stands at 1.4 s. Each further 0.1 s
  // completes one cage, cage 2 first.
  advance(session, 1.3);
  EXPECT_EQ(clip_of(session, "anim2"), "");
  advance(session, 0.1);
  EXPECT_EQ(clip_of(session, "anim2"), "KafesAnim2");
  EXPECT_EQ(clip_of(session, "anim1"), "");
  advance(session, 0.1);
  EXPECT_EQ(clip_of(session, "anim1"), "KafesAnim");
}

TEST_F(Level20Test, OnlyTheBallSetsTheTriggersOff) {
  for (Vec3 where : {kTrap, kCage1, kCage2}) move("bullet", where);
  advance(session, 20);
  for (const char* player : {"anim3", "anim1", "anim2", "Lc"})
    EXPECT_EQ(clip_of(session, player), "") << player;
  EXPECT_TRUE(active("canvas"));
  EXPECT_FALSE(active("guns"));
}

TEST_F(Level20Test, TheRetryPutsTheCageAndTheSmallWallBackAfterTwoSeconds) {
  call(*get("retry").get<FinaleRetry>(), "retry");
  advance(session, 1.9);
  EXPECT_TRUE(active("silahlar"));
  EXPECT_EQ(get("kafes").transform().position(), (Vec3{3, 4, 0}));
  advance(session, 0.1);
  EXPECT_FALSE(active("silahlar"));
  // The retry writes fixed positions over the old ones and touches nothing else of the transform:
  // rotation 30 and scale 2 are kept.
  EXPECT_EQ(get("kafes").transform().position(), (Vec3{1186.476f, -1.696304f, 0}));
  EXPECT_EQ(get("miniduvar").transform().position(), (Vec3{1170.276f, -3.991304f, 0}));
  EXPECT_FLOAT_EQ(get("kafes").transform().rotation(), 30);
  EXPECT_EQ(get("kafes").transform().local_scale(), (Vec3{2, 2, 1}));
}

}  // namespace
}  // namespace kb
