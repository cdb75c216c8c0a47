#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>

#include "app/headless/level_run.hpp"
#include "game/progress/save_keys.hpp"
#include "tests/store/store_fixture.hpp"

namespace kb::test {
namespace {

const std::filesystem::path kContent = std::filesystem::path(KB_SOURCE_DIR) / "content";

struct StoredRun {
  std::optional<int> stored;  // the progress in the save folder before the run
  int level;
  int stored_after;  // what the folder holds once the run has ended
};

using LevelRunWithASaveFolder = StoreTest;

// A headless level run on a save folder, as `knockball --headless --level N --replay FILE
// --save-dir DIR` makes it: the clear is in the file before the run ends, progress stored
// beyond the level stays, and the time is the level's own whatever was stored.
TEST_F(LevelRunWithASaveFolder, RecordsTheClearNeverLowersProgressAndTimesTheLevelPlayed) {
  const std::vector<StoredRun> runs = {
      {std::nullopt, 1, 2},
      {5, 1, 5},
      {20, 2, 20},
      {2, 2, 3},
  };
  std::map<int, std::string> first_report;  // per level
  for (const StoredRun& run : runs) {
    SCOPED_TRACE("level " + std::to_string(run.level) + " over stored " +
                 (run.stored ? std::to_string(*run.stored) : "nothing"));
    std::filesystem::remove_all(dir);
    if (run.stored) FileStore(file, log()).write_int(kSaveData, *run.stored);
    char replay[32];
    std::snprintf(replay, sizeof replay, "level%02d.replay", run.level);
    int on_disk_at_the_end = -1;
    const auto finish = [&](Session&) {
      on_disk_at_the_end = saved(kSaveData);
      return 0;
    };
    const LevelRunOptions options{
        kContent / "scene.json", run.level, kContent / "replays" / replay, dir, 0, finish, {}};
    std::ostringstream out, err;
    ASSERT_EQ(run_level_command(options, out, err), 0) << out.str() << err.str();
    EXPECT_EQ(on_disk_at_the_end, run.stored_after);
    EXPECT_EQ(saved(kSaveData), run.stored_after);
    const std::string report = out.str();
    EXPECT_EQ(report.rfind("level " + std::to_string(run.level) + ": complete in ", 0), 0u)
        << report;
    EXPECT_EQ(first_report.try_emplace(run.level, report).first->second, report);
    EXPECT_EQ(err.str(), "");
    EXPECT_TRUE(messages.empty());
  }
}

}  // namespace
}  // namespace kb::test
