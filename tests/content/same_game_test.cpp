#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "app/headless/level_run.hpp"
#include "app/headless/session.hpp"
#include "platform/replay/level_replay.hpp"
#include "platform/replay/state_hash.hpp"
#include "platform/store/store.hpp"
#include "tests/support/playback.hpp"
#include "tests/support/player.hpp"

// The game's content may change its shape (a shell shared by every level, lists taken from the
// maps) but never the game it loads: the state hash of a fresh launch, of every level just
// entered and of the end of every committed replay stays what tests/fixtures/same_game holds,
// and a session recorded through the menus and a few levels plays back equal. With
// KB_RECORD_SAME_GAME set, the tests write those fixtures afresh instead of comparing.

namespace kb {
namespace {

const std::filesystem::path kSource = KB_SOURCE_DIR;
const std::filesystem::path kScene = kSource / "content/scene.json";
const std::filesystem::path kFixtures = kSource / "tests/fixtures/same_game";
constexpr int kLevels = 24;

bool recording_fixtures() {
  return std::getenv("KB_RECORD_SAME_GAME") != nullptr;
}

std::string hex(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

std::string state_of(Session& session) {
  return hex(hash_state(session.scene()).total);
}

// One line per state: "launch", "entry N" and "replay N", each with its hash.
std::filesystem::path hash_file(const std::string& what) {
  return kFixtures / "hashes" / (what + ".txt");
}

void expect_hash(const std::string& what, Session& session) {
  const std::string now = state_of(session);
  if (recording_fixtures()) {
    std::filesystem::create_directories(hash_file(what).parent_path());
    std::ofstream(hash_file(what)) << now << "\n";
    return;
  }
  std::ifstream in(hash_file(what));
  std::string before;
  ASSERT_TRUE(in >> before) << hash_file(what);
  EXPECT_EQ(now, before) << what;
}

TEST(SameGame, AFreshLaunch) {
  Session session;
  session.load(kScene);
  session.frame();
  expect_hash("launch", session);
}

class SameLevel : public ::testing::TestWithParam<int> {};

// A level two and a half seconds after its entry: the entry step has run and the level's own
// entry clip has put the ball at its start.
TEST_P(SameLevel, JustEntered) {
  Session session;
  session.load(kScene);
  ASSERT_TRUE(enter_level(session, GetParam()));
  session.run(150);
  expect_hash("entry" + std::to_string(GetParam()), session);
}

TEST_P(SameLevel, AtTheEndOfItsReplay) {
  const int level = GetParam();
  char name[32];
  std::snprintf(name, sizeof name, "level%02d.replay", level);
  Session session;
  session.load(kScene);
  const LevelRunResult r =
      run_level(session, level, Replay::load(kSource / "content/replays" / name));
  ASSERT_EQ(r.outcome, LevelRunResult::Outcome::Complete);
  expect_hash("replay" + std::to_string(level), session);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, SameLevel, ::testing::Range(1, kLevels + 1));

// Waits at fixed steps for the level that a press opened, then plays its replay as a player
// would from the moment it opens; true when the level is cleared.
bool play_level(test::Player& p, int level, const std::string& replay) {
  GameObject& object = *p.session.object("level" + std::to_string(level));
  for (int i = 0; i < 5 * 60 && !object.active_self(); ++i, ++p.frames) p.session.frame();
  p.play_replay(replay);
  p.seconds(1);  // the level-complete display comes up
  return object.find_path("Complete/Box")->active_self();
}

void press_in(test::Player& p, const std::string& screen, const std::string& button) {
  GameObject* o = p.session.object("level0")->find_path(screen + "/" + button);
  ASSERT_TRUE(o && p.session.player_input().fire(*o->get<Button>())) << screen << "/" << button;
}

// From a first run through the intro, the ball screen and both level maps: level 1 cleared
// and on to level 2 by its next button, level 2 cleared, the menu, and level 21 (half gravity)
// entered from the second season's map and cleared.
std::string record_through_the_menus() {
  test::Player p([](Session& s) { s.scene().service<Store>().write_int("SaveData", 21); });
  p.seconds(1);
  p.press("Play");
  p.seconds(25);
  press_in(p, "MainScreen", "BallButton");
  p.seconds(1.5f);
  press_in(p, "BallScreen", "Back");
  p.seconds(1.5f);
  p.press("Play");
  p.seconds(1);
  press_in(p, "Season1Map", "Level1Tile");
  EXPECT_TRUE(play_level(p, 1, "level01.replay"));
  p.seconds(1);
  p.press("Next");
  EXPECT_TRUE(play_level(p, 2, "level02.replay"));
  p.seconds(1);
  p.press("Menu");
  p.seconds(3);
  p.press("Play");
  p.seconds(1);
  press_in(p, "Season1Map", "ToSeason2");
  p.seconds(1);
  press_in(p, "Season2Map", "Level21Tile");
  EXPECT_TRUE(play_level(p, 21, "level21.replay"));
  p.seconds(2);
  return p.finish();
}

TEST(SameGame, ASessionThroughTheMenusPlaysBackEqual) {
  const std::filesystem::path file = kFixtures / "menus.session";
  if (recording_fixtures()) {
    std::ofstream(file) << record_through_the_menus();
    return;
  }
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  ASSERT_FALSE(text.str().empty()) << file;
  const Playback p = test::play_back(text.str());
  EXPECT_FALSE(p.diverged_at) << "frame " << *p.diverged_at << " " << p.error;
  EXPECT_GT(p.checks, 60u);
}

}  // namespace
}  // namespace kb
