#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/headless/headless.hpp"
#include "app/headless/level_run.hpp"
#include "app/headless/session.hpp"
#include "platform/ads/ads.hpp"
#include "platform/assets/compact.hpp"
#include "platform/replay/state_hash.hpp"

namespace kb {
namespace {

const std::filesystem::path kContent = std::filesystem::path(KB_SOURCE_DIR) / "content";

// A game loaded from the content files, or from a compact form of them, with the same advert
// settings either way (its classes made as it loads, as the page makes them, or beforehand).
struct Game {
  explicit Game(const std::filesystem::path& scene, bool classes_at_load = false)
      : session(options(classes_at_load)) {
    session.load(scene);
  }
  static SessionOptions options(bool classes_at_load) {
    SessionOptions o;
    o.ads_settings = kContent / "ads.json";
    o.classes_at_load = classes_at_load;
    return o;
  }
  Session session;
};

std::filesystem::path write_form(const std::string& bytes) {
  const auto file = std::filesystem::path(testing::TempDir()) / "scene.compact";
  std::ofstream(file, std::ios::binary) << bytes;
  return file;
}

// The form holds everything the loader built: written again from its own game, it gives the
// same bytes; the game it builds hashes the same at launch and plays levels the same.
TEST(CompactScene, BuildsTheSameGameAsTheContentFiles) {
  Game json(kContent / "scene.json");
  const std::string form = write_compact_scene(json.session.scene(), json.session.levels());
  Game compact(write_form(form), true);
  EXPECT_EQ(compact.session.levels(), json.session.levels());
  EXPECT_EQ(write_compact_scene(compact.session.scene(), compact.session.levels()), form);
  EXPECT_EQ(hash_state(compact.session.scene()).total, hash_state(json.session.scene()).total);
  for (const int level : {17, 20}) {
    char name[32];
    std::snprintf(name, sizeof name, "replays/level%02d.replay", level);
    const Replay replay = Replay::load(kContent / name);
    const LevelRunResult a = run_level(json.session, level, replay);
    const LevelRunResult b = run_level(compact.session, level, replay);
    EXPECT_EQ(a.outcome, LevelRunResult::Outcome::Complete) << "level " << level;
    EXPECT_EQ(b.seconds, a.seconds) << "level " << level;
    EXPECT_EQ(hash_state(compact.session.scene()).total, hash_state(json.session.scene()).total)
        << "level " << level;
  }
}

// The page's form carries the advert settings its scene found, beside it, and a session that
// loads the form alone (as the page does) plays with them.
TEST(CompactScene, CarriesTheAdvertSettingsTheSceneFound) {
  const auto dir = std::filesystem::path(testing::TempDir()) / "kb_compact_ads";
  std::filesystem::create_directories(dir / "page");
  std::ofstream(dir / "scene.json") << R"({"objects": [{"name": "only"}]})";
  std::ofstream(dir / "ads.json") << R"({"application_id": "page", "load_delay": 0.25})";
  std::ostringstream err;
  ASSERT_EQ(write_compact_command(dir / "scene.json", dir / "page/scene.compact", err), 0)
      << err.str();
  Session page;
  page.load_compact(dir / "page/scene.compact");
  EXPECT_NE(page.object("only"), nullptr);
  EXPECT_EQ(page.scene().service<Adverts>().settings().application_id, "page");
  EXPECT_EQ(page.scene().service<Adverts>().settings().load_delay, 0.25);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kb
