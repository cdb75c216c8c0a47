/*
 * Runs the SaveSystem component on a small level map and checks how it ties the locks to the
 * stored progress number. At the start the stored number opens locks, and from then on a lock
 * found inactive is recorded as progress in the frame update. The fixture puts a recording store
 * into the scene before the map is loaded, so the tests can compare both the final number and the
 * sequence of writes that led to it.
 */
#include "game/progress/level_locks.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/headless/session.hpp"
#include "platform/store/memory_store.hpp"
#include "tests/support/game_steps.hpp"

namespace kb {
namespace {

// Keeps every progress write, in order, to show what the frame update rewrites.
class RecordingStore : public MemoryStore {
 public:
  void write_int(const std::string& key, int value) override {
    // Other keys are left out of the list but still reach the base class, so later reads see what
    // was written.
    if (key == "SaveData") writes.push_back(value);
    MemoryStore::write_int(key, value);
  }
  std::vector<int> writes;
};

// The level map with the locks of levels 2 to 24 under one parent, the skin lock and the
// SaveSystem that holds them all.
std::string level_map() {
  std::string locks;
  // The skin entry comes first, so each level field can start with a comma; the locks have no such
  // entry before them and need the test for n > 2.
  std::string fields = R"("level10ballLock": "skin")";
  for (int n = 2; n <= 24; ++n) {
    const std::string id = "lock" + std::to_string(n);
    locks += std::string(n > 2 ? "," : "") + R"({"id": ")" + id + R"(", "name": ")" + id + "\"}";
    fields += R"(, "level)" + std::to_string(n) + R"(": ")" + id + "\"";
  }
  return R"({"objects": [
    {"id": "skin", "name": "skin"},
    {"id": "map", "name": "map", "children": [)" +
         locks + R"(]},
    {"name": "save", "components": [{"class": "SaveSystem", )" +
         fields + "}]}]}";
}

class SaveSystemTest : public ::testing::Test {
 protected:
  // The number has to be in the store before the map loads, as it would be on a real start.
  // Clearing the list afterwards keeps this seeding write out of the results, and an empty
  // optional leaves the key absent.
  void load(std::optional<int> stored) {
    if (stored) store.write_int("SaveData", *stored);
    store.writes.clear();
    session.load_json(level_map());
  }
  GameObject& lock(int n) { return *session.object("lock" + std::to_string(n)); }
  // An inactive lock means an open level. Only the lock's own flag is read here, so hiding the
  // parent does not change this list.
  std::vector<int> open_levels() {
    std::vector<int> open;
    for (int n = 2; n <= 24; ++n)
      if (!lock(n).active_self()) open.push_back(n);
    return open;
  }
  bool skin_open() { return !session.object("skin")->active_self(); }
  // The default of -1 marks an absent key and is not among the stored values used here.
  int stored() { return store.read_int("SaveData", -1); }
  LevelLocks& save() { return *session.object("save")->get<LevelLocks>(); }

  Session session{test::the_games_levels()};
  // This reference comes from the session's scene, so session must be declared, and therefore
  // built, before it.
  RecordingStore& store = session.scene().emplace_service_as<Store, RecordingStore>();
};

std::vector<int> range(int from, int to) {
  std::vector<int> out;
  for (int n = from; n <= to; ++n) out.push_back(n);
  return out;
}

struct StoredCase {
  std::optional<int> stored;
  std::vector<int> open_and_rewritten;  // levels opened at start, rewritten in that order
  bool skin_open;                       // after the first frame
  int left_stored;                      // -1: still absent
};

class SaveSystemStartTest : public SaveSystemTest,
                            public ::testing::WithParamInterface<StoredCase> {};

TEST_P(SaveSystemStartTest, OpensTheStoredLevelsAndRewritesThemInTheFirstFrame) {
  const StoredCase& c = GetParam();
  load(c.stored);
  session.run(1);
  EXPECT_EQ(open_levels(), c.open_and_rewritten);
  // A stored 7 gives the writes 2, 3, 4, 5, 6, 7: each opened lock is recorded in turn, and the
  // last write restores the number that was there.
  EXPECT_EQ(store.writes, c.open_and_rewritten);
  EXPECT_EQ(skin_open(), c.skin_open);
  EXPECT_EQ(stored(), c.left_stored);
  EXPECT_EQ(save().opened, c.stored.value_or(0));
  session.run(5);
  EXPECT_EQ(store.writes, c.open_and_rewritten) << "each level is recorded once";
}

// Locks begin at level 2, so 0 and 1 open nothing. At 10 the skin opens as well, and 25 and -3 lie
// outside the levels, so they open nothing and stay stored unchanged.
INSTANTIATE_TEST_SUITE_P(Stored, SaveSystemStartTest,
                         ::testing::Values(StoredCase{std::nullopt, {}, false, -1},
                                           StoredCase{0, {}, false, 0}, StoredCase{1, {}, false, 1},
                                           StoredCase{7, range(2, 7), false, 7},
                                           StoredCase{10, range(2, 10), true, 10},
                                           StoredCase{12, range(2, 12), true, 12},
                                           StoredCase{24, range(2, 24), true, 24},
                                           StoredCase{25, {}, false, 25},
                                           StoredCase{-3, {}, false, -3}));

// Starting with a stored 10 opens the skin, but reaching 10 while playing does not; there it takes
// 11.
TEST_F(SaveSystemTest, DuringPlayTheSkinLockOpensWithLevel11NotLevel10) {
  load(9);
  session.run(1);
  lock(10).set_active(false);
  session.run(1);
  EXPECT_EQ(stored(), 10);
  EXPECT_FALSE(skin_open());
  lock(11).set_active(false);
  session.run(1);
  EXPECT_EQ(stored(), 11);
  EXPECT_EQ(save().opened, 11);
  EXPECT_TRUE(skin_open());
}

TEST_F(SaveSystemTest, LocksOpenedInOneFrameAreWrittenInAscendingOrder) {
  load(std::nullopt);
  session.run(1);
  lock(5).set_active(false);
  lock(3).set_active(false);
  session.run(1);
  // Lock 5 was opened first, yet 3 is written first. The order matters because the last write
  // stays in the store, and it must be the highest level.
  EXPECT_EQ(store.writes, (std::vector<int>{3, 5}));
  EXPECT_EQ(stored(), 5);
  // Closing and opening a recorded lock again writes nothing.
  lock(3).set_active(true);
  // This frame lets the update see the lock closed before it opens again.
  session.run(1);
  lock(3).set_active(false);
  session.run(1);
  EXPECT_EQ(store.writes, (std::vector<int>{3, 5}));
}

TEST_F(SaveSystemTest, LocksHiddenThroughTheirParentCountAsOpen) {
  load(3);
  session.run(1);
  session.object("map")->set_active(false);
  session.run(1);
  EXPECT_EQ(stored(), 24);
  EXPECT_TRUE(skin_open());
}

TEST_F(SaveSystemTest, AnEmptyLockReferenceNeverOpens) {
  load(4);
  // The locks are indexed by level number, so this clears level 6 alone, and 6 is the one number
  // missing from the writes below.
  save().locks[6] = nullptr;
  session.run(1);
  session.object("map")->set_active(false);
  session.run(1);
  EXPECT_EQ(store.writes, (std::vector<int>{2,  3,  4,  5,  7,  8,  9,  10, 11, 12, 13,
                                            14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}));
}

}  // namespace
}  // namespace kb
