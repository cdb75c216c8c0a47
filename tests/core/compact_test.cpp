#include "platform/assets/compact.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "app/headless/level_run.hpp"
#include "platform/assets/read.hpp"
#include "platform/replay/state_hash.hpp"
#include "tests/support/probe.hpp"

namespace kb {
namespace {

const std::filesystem::path kContent = std::filesystem::path(KB_SOURCE_DIR) / "content";

// A game loaded from the content files, or from a compact form of them, with the same advert
// settings either way.
struct Game {
  explicit Game(const std::filesystem::path& scene) : session(options()) { session.load(scene); }
  static SessionOptions options() {
    SessionOptions o;
    o.ads_settings = kContent / "ads.json";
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
  Game compact(write_form(form));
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

// A form that is cut short, is not one, or names a class this game does not have is refused
// with the file's name, never misread.
TEST(CompactScene, ADamagedFormIsRefusedNamingTheFile) {
  Session with_probe(test::probe_options());
  with_probe.load_json(R"({"objects": [{"name": "a", "components": [{"class": "Probe"}]},
                                        {"name": "b", "children": [{"name": "c"}]},
                                        {"name": "d", "components": [{"class": "Collider",
                                          "shape": "circle", "radius": 0.625}]}]})");
  const std::string form = write_compact_scene(with_probe.scene(), with_probe.levels());
  // A radius of 0, which the loader refuses and Box2D asserts on, in place of 0.625.
  std::string zero_radius = form;
  const float radius = 0.625f;
  const std::size_t at = zero_radius.find(std::string(reinterpret_cast<const char*>(&radius), 4));
  ASSERT_NE(at, std::string::npos);
  zero_radius.replace(at, 4, std::string(4, '\0'));
  std::vector<std::string> damaged = {"", "knockball-compact 0\n", form + "x", zero_radius};
  for (std::size_t cut = 1; cut < form.size(); cut += 7) damaged.push_back(form.substr(0, cut));
  for (const std::string& bytes : damaged) {
    Session session(test::probe_options());
    EXPECT_THROW(load_compact_scene(session.scene(), bytes, "scene.compact"), LoadError)
        << bytes.size() << " bytes";
  }
  Session without_probe;
  try {
    load_compact_scene(without_probe.scene(), form, "scene.compact");
    ADD_FAILURE() << "a form with a class the game lacks loaded";
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("scene.compact: at byte"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("unknown class 'Probe'"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace kb
