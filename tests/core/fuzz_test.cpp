#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "app/headless/session.hpp"
#include "platform/assets/tiled.hpp"

namespace kb {
namespace {

using nlohmann::json;

const std::filesystem::path kFixtures = std::filesystem::path(KB_SOURCE_DIR) / "tests/fixtures";

json read(const std::filesystem::path& file) {
  std::ifstream in(file);
  return json::parse(in);
}

// Values of every kind, and a few that content files get wrong.
json random_value(std::mt19937& rng) {
  static const json pool[] = {nullptr,
                              0,
                              -1,
                              1e30,
                              -1e30,
                              0.5,
                              "",
                              "x",
                              "ball",
                              "t1",
                              "prefab:X",
                              true,
                              false,
                              json::array(),
                              json::object(),
                              json::array({1, 2}),
                              json::array({"a", 3}),
                              json({{"class", "Nope"}}),
                              json({{"class", "Retry"}}),
                              2147483648.0,
                              "t1/Gun/Nope",
                              json::array({json::array({0, 1})})};
  return pool[rng() % std::size(pool)];
}

// Replaces one node of the tree, chosen at random, with a random value.
void mutate(json& node, std::mt19937& rng, int depth = 0) {
  const bool stop = depth > 0 && rng() % 4 == 0;
  if (stop || !(node.is_object() || node.is_array()) || node.empty()) {
    node = random_value(rng);
    return;
  }
  auto it = node.begin();
  std::advance(it, static_cast<long>(rng() % node.size()));
  mutate(*it, rng, depth + 1);
}

// A broken scene is refused with a message naming the file, never a crash; a scene that loads
// runs, whatever odd values it holds. The sanitizer build checks that no access goes wrong.
TEST(Fuzz, ScenesLoadOrAreRefusedAndRunWithoutFault) {
  const json original = read(kFixtures / "fuzz_scene.json");
  std::mt19937 rng(7);
  int loaded = 0;
  for (int i = 0; i < 400; ++i) {
    json doc = original;
    for (int edits = 1 + static_cast<int>(rng() % 3); edits > 0; --edits) mutate(doc, rng);
    Session session;
    try {
      session.load_json(doc.dump(), "fuzz.json");
    } catch (const LoadError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("fuzz.json", 0), 0u) << e.what();
      continue;
    }
    ++loaded;
    session.run(40);
  }
  EXPECT_GT(loaded, 5);
}

// A scene file with a few characters cut out: what is no longer JSON is refused as such, naming
// the file; a cut that leaves JSON (inside a name, say) loads or is refused like any scene.
TEST(Fuzz, TextThatIsNotQuiteJsonIsRefused) {
  const std::string text = read(kFixtures / "fuzz_scene.json").dump();
  std::mt19937 rng(11);
  int not_json = 0;
  for (int i = 0; i < 300; ++i) {
    std::string broken = text;
    const std::size_t at = rng() % broken.size();
    broken.erase(at, 1 + rng() % 6);
    const bool is_json = json::accept(broken);
    not_json += !is_json;
    Session session;
    try {
      session.load_json(broken, "cut.json");
    } catch (const LoadError& e) {
      const std::string prefix = is_json ? "cut.json: " : "cut.json: not valid JSON: ";
      EXPECT_EQ(std::string(e.what()).rfind(prefix, 0), 0u) << e.what();
      continue;
    }
    EXPECT_TRUE(is_json) << "loaded: " << broken;
    session.run(5);
  }
  EXPECT_GT(not_json, 100);  // a cut mostly breaks the JSON: the refusal is what is tested
}

TEST(Fuzz, TiledMapsAreReadOrRefused) {
  const json original = read(kFixtures / "small.tmj");
  const auto file = std::filesystem::temp_directory_path() / "kb_fuzz_map.tmj";
  std::mt19937 rng(5);
  for (int i = 0; i < 300; ++i) {
    json doc = original;
    mutate(doc, rng);
    std::ofstream(file) << doc.dump();
    try {
      read_tiled_map(file);
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find("kb_fuzz_map.tmj"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace kb
