/*
 * Checks how a Tiled map turns into scene objects and how a faulty map is refused. The first test
 * loads a fixture through a scene's "map" key and reads back positions, references and component
 * fields. The table cases write a short map to a temporary file and expect an error with its path
 * and the faulty field. The last test changes the same fixture at random and accepts either a
 * successful read or a LoadError that names the file.
 */
#include "platform/assets/tiled.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/bare_scene.hpp"
#include "tests/support/json_mutation.hpp"
#include "tests/support/names.hpp"
#include "tests/support/probe.hpp"

namespace kb {
namespace {

const std::string kFixtures = std::string(KB_SOURCE_DIR) + "/tests/fixtures/";

TEST(TiledMap, BecomesObjectsInUnitsWithYUp) {
  test::BareScene s{test::register_probe};
  // The fixture's path is put into the JSON text without escaping, so it must not contain a quote
  // or a backslash.
  s.load_json(R"({"prefabs": {"Thing": {"components": [{"class": "Probe"}],
                                          "children": [{"name": "Part"}]}},
    "objects": [{"id": "outside", "name": "outside"},
                {"name": "level", "position": [100, 0], "map": ")" +
              kFixtures + R"(small.tmj"}]})");
  GameObject& floor = *s.object("floor");
  EXPECT_EQ(floor.tag(), "Yer");
  EXPECT_EQ(floor.parent()->name(), "ground");
  // The level stands at x 100. The floor is 20 wide and 1 high, and a position is the centre of
  // its box: 10 along and 0.5 up inside the map, so 110 and 0.5 in the scene.
  EXPECT_EQ(floor.transform().position(), (Vec3{110, 0.5f, 0}));
  EXPECT_EQ(floor.transform().local_scale(), (Vec3{20, 1, 1}));

  // Rotated 90 degrees clockwise about its top-left corner (2, 2) in units.
  Transform& ramp = s.object("ramp")->transform();
  // A box 2 wide and 1 high with its top-left corner at (2, 2) has its centre at (3, 1.5). The
  // turn about that corner moves the offset (1, -0.5) to (-0.5, -1), so the centre lands on (1.5,
  // 1), and the level adds 100 to x. With y up a clockwise turn is negative, hence -90.
  EXPECT_NEAR(ramp.position().x, 101.5f, 1e-4);
  EXPECT_NEAR(ramp.position().y, 1, 1e-4);
  EXPECT_FLOAT_EQ(ramp.rotation(), -90);

  GameObject& spot = *s.object("spot");
  EXPECT_FALSE(spot.active_in_scene());
  EXPECT_EQ(spot.transform().position(), (Vec3{103, 5, 0}));
  auto* probe = spot.get<test::Probe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->label, "hello");
  // References from a map reach its own objects, such as the floor, and also objects of the scene
  // around it, such as "outside" in the list below.
  EXPECT_EQ(probe->other, &floor);
  EXPECT_FLOAT_EQ(probe->delay, 1.5f);
  ASSERT_EQ(probe->list.size(), 2u);
  EXPECT_EQ(probe->list[0], s.object("ramp"));
  EXPECT_EQ(probe->list[1], s.object("outside"));
  // A field of an object that the prefab brings along.
  auto* inner = spot.find_child("Part")->get<test::Probe>();
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->label, "inner");
}

struct BadMap {
  const char* what;
  const char* text;
  const char* message;
};

class TiledErrorTest : public ::testing::TestWithParam<BadMap> {};

// Reads the map directly, without a scene, so a fault has to be found in the map file alone.
TEST_P(TiledErrorTest, NamesTheFileTheObjectAndTheField) {
  // One file per case: the cases may run in parallel processes.
  const auto path = std::filesystem::temp_directory_path() /
                    ("kb_bad_map_" + test::test_name(GetParam().what) + ".tmj");
  // The stream is a temporary and closes at the end of this statement, so the text is on disk
  // before the read below opens the file.
  std::ofstream(path) << GetParam().text;
  try {
    read_tiled_map(path);
    FAIL() << "read without an error";
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
  }
}

// Wraps a list of layers into a map of 4 by 4 tiles of 32 pixels. The argument must be a string
// literal, since it is joined to its neighbours at compile time.
#define KB_MAP(layers)                                                                               \
  R"({"type": "map", "tilewidth": 32, "tileheight": 32, "width": 4, "height": 4, "layers": )" layers \
  "}"

// An object is named with its id, as in 'o (id 7)', but by its name alone when the id is the
// fault. "Retry.guns[1]" without a [0] is well formed and fails as a gap, while [x] and
// [99999999999], which is beyond a 32-bit int, are refused as badly named properties. An x of 3e38
// still fits a float, so only the range of the field stops it.
INSTANTIATE_TEST_SUITE_P(
    Table, TiledErrorTest,
    ::testing::Values(
        BadMap{"not json", "{", "not valid JSON"},
        BadMap{"not a map", R"({"type": "tileset"})", "not a Tiled map"},
        BadMap{"tile layer", KB_MAP(R"([{"type": "tilelayer", "name": "t"}])"),
               "object 't': field 'type': layer type 'tilelayer' is not supported"},
        BadMap{"bad property",
               KB_MAP(R"([{"type": "objectgroup", "name": "l", "objects": [{"id": 7, "name": "o",
                 "x": 0, "y": 0, "properties": [{"name": "speed", "type": "int", "value": 1}]}]}])"),
               "object 'o (id 7)': field 'speed': a property is named Class.field"},
        BadMap{"gap in a list",
               KB_MAP(R"([{"type": "objectgroup", "name": "l", "objects": [{"id": 7, "name": "o",
                 "x": 0, "y": 0, "properties": [{"name": "Retry.guns[1]", "type": "object",
                 "value": 3}]}]}])"),
               "field 'Retry.guns': list indices must run 0, 1, 2"},
        BadMap{"tile size near zero",
               R"({"type": "map", "tilewidth": 1e-30, "tileheight": 32, "height": 4})",
               "field 'tilewidth': expected a number from 1 to 4096, got 1e-30"},
        BadMap{"number too big for JSON", KB_MAP(R"([{"type": "objectgroup", "x": 1e999}])"),
               "not valid JSON: number overflow"},
        BadMap{"id of 1e30",
               KB_MAP(R"([{"type": "objectgroup", "name": "l", "objects": [{"id": 1e30,
                 "name": "o", "x": 0, "y": 0}]}])"),
               "object 'o': field 'id': expected a number from 0 to 2147483647"},
        BadMap{"position beyond the map's range",
               KB_MAP(R"([{"type": "objectgroup", "name": "l", "objects": [{"id": 1,
                 "name": "o", "x": 3e38, "y": 0}]}])"),
               "object 'o (id 1)': field 'x': expected a number from -100000000 to 100000000"},
        BadMap{"property without a value",
               KB_MAP(R"([{"type": "objectgroup", "name": "l", "objects": [{"id": 7, "name": "o",
                 "x": 0, "y": 0, "properties": [{"name": "Retry.guns[0]", "type": "object"}]}]}])"),
               "field 'Retry.guns[0]': a property needs a \"value\""},
        BadMap{"list index that is not a number",
               KB_MAP(R"([{"type": "objectgroup", "name": "l", "objects": [{"id": 7, "name": "o",
                 "x": 0, "y": 0, "properties": [{"name": "Retry.guns[x]", "value": 1}]}]}])"),
               "field 'Retry.guns[x]': a property is named Class.field"},
        BadMap{"list index too large",
               KB_MAP(R"([{"type": "objectgroup", "name": "l", "objects": [{"id": 7, "name": "o",
                 "x": 0, "y": 0, "properties": [{"name": "Retry.guns[99999999999]", "value": 1}]}]}])"),
               "field 'Retry.guns[99999999999]': a property is named Class.field"},
        BadMap{"name that is not a string", KB_MAP(R"([{"type": "objectgroup", "name": ["l"]}])"),
               "field 'name': expected a string, got [\"l\"]"}),
    [](const auto& param_info) { return test::test_name(param_info.param.what); });

TEST(Fuzz, TiledMapsAreReadOrRefused) {
  const nlohmann::json original = test::read_json(kFixtures + "small.tmj");
  const auto file = std::filesystem::temp_directory_path() / "kb_fuzz_map.tmj";
  // A fixed seed gives the same run of random numbers each time, so a failure can be repeated.
  std::mt19937 rng(5);
  for (int i = 0; i < 300; ++i) {
    // Each round starts from a fresh copy, so changes do not pile up until every map fails at its
    // first key.
    nlohmann::json doc = original;
    test::mutate(doc, rng);
    std::ofstream(file) << doc.dump();
    // Only a LoadError is caught. An exception of another type leaves the test body and fails the
    // test.
    try {
      read_tiled_map(file);
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find("kb_fuzz_map.tmj"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace kb
