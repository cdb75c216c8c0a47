#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "app/headless/camera.hpp"
#include "app/headless/content_check.hpp"
#include "app/headless/fields.hpp"
#include "app/headless/level_run.hpp"
#include "platform/animation/animation.hpp"
#include "platform/physics/physics.hpp"
#include "platform/store/store.hpp"
#include "platform/ui/ui.hpp"

namespace kb {
namespace {

const std::filesystem::path kContent = std::filesystem::path(KB_SOURCE_DIR) / "content";

TEST(Content, TheGameMatchesWhatItsScriptsExpect) {
  Session session;
  session.load(kContent / "scene.json");
  const ContentReport report = check_content(session, kContent / "scene.json");
  EXPECT_EQ(report.levels.size(), 24u);
  for (const auto& fault : report.faults) ADD_FAILURE() << fault;
}

// A turret lifted off its ground floats, and one whose bracket is taken away hangs from
// nothing: both are reported by name.
TEST(Content, AFloatingTurretIsReported) {
  Session session;
  session.load(kContent / "scene.json");
  GameObject* lifted = session.object("level3")->find_path("turrets/T1");
  GameObject* bracket = session.object("level12")->find_path("turrets/BracketT2");
  ASSERT_TRUE(lifted && bracket);
  lifted->transform().set_position(lifted->transform().position() + Vec3{0, 2, 0});
  bracket->set_name("Rod");
  const ContentReport report = check_content(session, kContent / "scene.json");
  ASSERT_EQ(report.faults.size(), 2u);
  EXPECT_NE(report.faults[0].find("'level3/turrets/T1/Gun': the turret's base at"),
            std::string::npos)
      << report.faults[0];
  EXPECT_NE(report.faults[1].find("'level12/turrets/T2/Gun'"), std::string::npos)
      << report.faults[1];
  EXPECT_NE(report.faults[1].find("touches nothing"), std::string::npos) << report.faults[1];
}

bool any_fault_has(const ContentReport& report, std::initializer_list<std::string> parts) {
  return std::any_of(report.faults.begin(), report.faults.end(), [&](const std::string& f) {
    return std::all_of(parts.begin(), parts.end(),
                       [&](const std::string& p) { return f.find(p) != std::string::npos; });
  });
}

// What can never play: a level whose turrets are all hidden, a turret, a trap or the retry
// position inside a solid, a turret that fires straight into a wall. Each fault names the map
// as the loader names it and gives the place in the map's pixels.
TEST(Content, WhatCannotPlayIsReportedInTheMapsPixels) {
  Session session;
  session.load(kContent / "scene.json");
  const auto map = [](int n) {
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.tmj", n);
    return (kContent / "levels" / name).string();
  };
  const auto at = [&](int level, const std::string& path) {
    GameObject* o = session.object("level" + std::to_string(level))->find_path(path);
    EXPECT_TRUE(o) << path;
    return o;
  };
  at(3, "turrets")->set_active(false);
  GameObject* turret = at(8, "turrets/T2");
  turret->transform().set_position(at(8, "bounds/RightWall")->transform().position());
  GameObject* trap = at(4, "hazards")->children().at(0);
  trap->transform().set_position(at(4, "ground")->children().at(0)->transform().position());
  // A wall moved a third of a unit before a muzzle.
  GameObject* muzzle = at(9, "turrets/T1/Gun/Muzzle");
  const Vec2 dir = muzzle->transform().right();
  at(9, "bounds/LeftWall")
      ->transform()
      .set_position(muzzle->transform().position() + Vec3{dir.x * 0.3f - 0.5f, dir.y * 0.3f, 0});
  // The ground of level 10 moved over its retry position, (538, -1).
  at(10, "ground")->children().at(0)->transform().set_position({538, -1, 0});
  const ContentReport report = check_content(session, kContent / "scene.json");
  EXPECT_TRUE(any_fault_has(report, {map(3), "no active turret"}));
  EXPECT_TRUE(any_fault_has(report, {map(3), "'level3/turrets/T1/Gun'", "inactive"}));
  EXPECT_TRUE(any_fault_has(report, {map(8), "'level8/turrets/T2/Gun'", "lies inside",
                                     "'level8/bounds/RightWall'", "px in the map"}));
  EXPECT_TRUE(any_fault_has(report, {map(4), "'level4/hazards/", "lies inside"}));
  EXPECT_TRUE(any_fault_has(report, {map(9), "'level9/turrets/T1/Gun/Muzzle'",
                                     "fires into 'level9/bounds/LeftWall'", "can hit nothing"}));
  EXPECT_TRUE(any_fault_has(report, {(kContent / "scene.json").string(), "the retry position",
                                     "(538, -1) units, (96, 288) px in the map", "inside"}));
}

std::filesystem::path replay_of(int level) {
  char name[32];
  std::snprintf(name, sizeof name, "level%02d.replay", level);
  return kContent / "replays" / name;
}

class LevelReplay : public ::testing::TestWithParam<int> {};

// The fixed step, counted from the level's opening, in which the level is cleared. A level is
// complete in the frame its last turret goes out, and each replay was recorded up to that
// step, so the clear falls on the replay's last step. Level 20's finale shows the display
// 16.5 s (990 steps) after the ball enters the trap, which its replay does in step 2764; the
// replay runs three steps past the clear.
int clear_step(int level, const Replay& replay) {
  return level == 20 ? 2764 + 990 : replay.length();
}

// Every level is cleared by its committed replay on the step the replay was recorded for, and
// clearing it opens the next level.
TEST_P(LevelReplay, ClearsTheLevelAndRecordsTheProgress) {
  const int level = GetParam();
  Session session;
  session.load(kContent / "scene.json");
  const Replay replay = Replay::load(replay_of(level));
  const LevelRunResult r = run_level(session, level, replay);
  ASSERT_EQ(r.outcome, LevelRunResult::Outcome::Complete) << "level " << level;
  // The time is a whole number of 1/60 s steps: rounding takes away only its float error.
  EXPECT_EQ(std::lround(r.seconds * 60), clear_step(level, replay)) << r.seconds << " s";
  session.run(30);
  if (level < 24) {
    EXPECT_EQ(session.scene().service<Store>().read_int("SaveData"), level + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelReplay, ::testing::Range(1, 25));

struct Span {
  float lo, hi;
  bool inside(const Span& outer) const { return lo >= outer.lo && hi <= outer.hi; }
};

// The drawn extent of a sprite along x and y.
std::pair<Span, Span> drawn(const GameObject& o) {
  const Vec3 p = o.transform().position();
  const Vec3 k = o.transform().world_scale();
  const Vec2 size = o.get<SpriteDisplay>()->size;
  const float w = size.x * std::abs(k.x) / 2, h = size.y * std::abs(k.y) / 2;
  return {{p.x - w, p.x + w}, {p.y - h, p.y + h}};
}

bool inside(const GameObject& o, const GameObject& root) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p == &root) return true;
  return false;
}

// A trap in a pit is a fall's end: the player must see it before jumping. Whenever the ball
// is within two units of a trap, the whole trap lies inside the narrowest view the game shows
// (16:9: the view keeps its height on wider screens and its width on narrower ones).
TEST_P(LevelReplay, ShowsEveryTrapWholeWhileTheBallIsNearIt) {
  const int level = GetParam();
  Session session;
  session.load(kContent / "scene.json");
  const GameObject* camera = nullptr;
  std::vector<const GameObject*> traps;
  const GameObject* level_object = session.object("level" + std::to_string(level));
  ASSERT_TRUE(level_object);
  for (const auto& o : session.scene().objects()) {
    if (o->get<Camera>()) camera = o.get();
    if (o->get<SpriteDisplay>() && find_component(*o, "DestroyTuzak") && inside(*o, *level_object))
      traps.push_back(o.get());
  }
  const GameObject* ball = session.scene().find_with_tag("Ball");
  ASSERT_TRUE(camera && ball);
  const Replay replay = Replay::load(replay_of(level));
  bool seen_whole = true;
  const auto watch = [&](int step) {
    const Vec3 c = camera->transform().position();
    const float half_height = view_half_height(session.scene(), *camera->get<Camera>());
    const float half_width = half_height * 16 / 9;
    const Span across{c.x - half_width, c.x + half_width}, up{c.y - half_height, c.y + half_height};
    const float x = ball->transform().position().x;
    for (const GameObject* trap : traps) {
      const auto [trap_x, trap_y] = drawn(*trap);
      if (!seen_whole || !trap->active_in_scene() || x < trap_x.lo - 2 || x > trap_x.hi + 2)
        continue;
      seen_whole = trap_x.inside(across) && trap_y.inside(up);
      EXPECT_TRUE(seen_whole) << "level " << level << ", step " << step << ": the trap '"
                              << trap->path() << "' at x " << trap_x.lo << ".." << trap_x.hi
                              << ", y " << trap_y.lo << ".." << trap_y.hi
                              << " is not whole in the view x " << across.lo << ".." << across.hi
                              << ", y " << up.lo << ".." << up.hi;
    }
    return replay.at(step);
  };
  run_level(session, level, watch, replay.length());
}

// Every body's world position, rotation and velocity, bit for bit (FNV-1a over the floats).
std::uint64_t hash_bodies(const Scene& scene) {
  std::uint64_t h = 14695981039346656037ull;
  const auto mix = [&h](float v) {
    const auto bits = std::bit_cast<std::uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8) {
      h ^= (bits >> shift) & 0xFF;
      h *= 1099511628211ull;
    }
  };
  for (const auto& o : scene.objects()) {
    const Body2D* body = o->get<Body2D>();
    if (!body) continue;
    const Vec3 p = o->transform().position();
    const Vec2 v = body->velocity();
    for (float f : {p.x, p.y, o->transform().rotation(), v.x, v.y}) mix(f);
  }
  return h;
}

// The bodies before and after a level's replay.
std::pair<std::uint64_t, std::uint64_t> bodies_around_replay(int level) {
  Session session;
  session.load(kContent / "scene.json");
  const std::uint64_t before = hash_bodies(session.scene());
  run_level(session, level, Replay::load(replay_of(level)));
  return {before, hash_bodies(session.scene())};
}

// Two runs of a replay leave every body in the same place, to the bit: the game has no
// source of difference between runs (time, addresses, unordered containers).
TEST(Determinism, TwoRunsOfAReplayLeaveEveryBodyBitForBitAlike) {
  for (int level : {2, 13, 22}) {
    const auto first = bodies_around_replay(level);
    EXPECT_NE(first.first, first.second) << "level " << level << ": nothing moved";
    EXPECT_EQ(first.second, bodies_around_replay(level).second) << "level " << level;
  }
}

}  // namespace
}  // namespace kb
