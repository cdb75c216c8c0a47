/*
 * Loads small scenes written as JSON text and checks what comes out: the error for a bad scene, or
 * the finished objects for a good one. The bad scenes are rows of a table, run one by one through
 * a single parameterized test that looks for a part of the message and for the file name at its
 * start. Chains of prefabs too long to write by hand are generated in code. The last test reads
 * back an instance that overrides parts of its prefab.
 */
#include <gtest/gtest.h>

#include "tests/support/bare_scene.hpp"
#include "tests/support/names.hpp"
#include "tests/support/probe.hpp"

namespace kb {
namespace {

struct BadFile {
  // Also becomes the name of the case through test_name. GoogleTest needs the names within a suite
  // to be unique, so no two rows may share one.
  const char* what;
  const char* json;
  const char* message;  // a part of the error that must be there
};

class LoaderErrorTest : public ::testing::TestWithParam<BadFile> {};

// The scene knows the Probe class, so rows that use it get past the class lookup and fail on the
// field they are about.
TEST_P(LoaderErrorTest, StopsWithOneMessageNamingFileObjectAndField) {
  test::BareScene bare{test::register_probe};
  try {
    bare.load_json(GetParam().json, "bad.json");
    // FAIL returns from the test here. It is reached only when the load did not throw.
    FAIL() << "loaded without an error";
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    // rfind with position 0 can match only at the start, so this asks that the message begins with
    // the file name, not just that it contains it.
    EXPECT_EQ(std::string(e.what()).rfind("bad.json", 0), 0u) << e.what();
  }
}

// Each row should hold one fault, since the load stops at the first and a second would hide or
// replace it. Size matters in the number rows: 1e999 does not fit a double and fails in the
// parser, while 1e30 parses and is refused later by the range of its field. In "missing child" the
// reference "b/c" finds the id b and then fails on the child c, so the message names both.
INSTANTIATE_TEST_SUITE_P(
    Table, LoaderErrorTest,
    ::testing::Values(
        BadFile{"parse", R"({"objects": [)", "not valid JSON"},
        BadFile{"unknown class",
                R"({"objects": [{"name": "a", "components": [{"class": "Nope"}]}]})",
                "object 'a': field 'class': unknown class 'Nope'"},
        BadFile{"unknown field",
                R"({"objects": [{"name": "a", "components": [{"class": "Probe", "speed": 1}]}]})",
                "object 'a': field 'speed': class Probe has no field 'speed'"},
        BadFile{"wrong type",
                R"({"objects": [{"name": "a", "components": [{"class": "Probe", "delay": "x"}]}]})",
                "object 'a': field 'delay': expected a number"},
        BadFile{"dangling reference",
                R"({"objects": [{"name": "a", "components": [{"class": "Probe", "other": "b"}]}]})",
                "object 'a': field 'other': no object with id 'b'"},
        BadFile{"missing child",
                R"({"objects": [{"id": "b", "name": "b"},
                   {"name": "a", "components": [{"class": "Probe", "other": "b/c"}]}]})",
                "field 'other': 'b' has no child named 'c'"},
        BadFile{"unknown prefab", R"({"objects": [{"name": "a", "prefab": "Rock"}]})",
                "field 'prefab': no prefab named 'Rock'"},
        BadFile{
            "prefab reference",
            R"({"objects": [{"name": "a", "components": [{"class": "Probe", "other": "prefab:X"}]}]})",
            "field 'other': no prefab named 'X'"},
        BadFile{"unknown key", R"({"objects": [{"name": "a", "colour": 1}]})",
                "object 'a': field 'colour': unknown key of an object"},
        BadFile{"twice the same id", R"({"objects": [{"id": "a"}, {"id": "a"}]})",
                "the id 'a' is used twice"},
        BadFile{"list expected",
                R"({"objects": [{"name": "a", "components": [{"class": "Probe", "list": "a"}]}]})",
                "field 'list': expected a list of object references"},
        BadFile{"edit of a missing child",
                R"({"prefabs": {"P": {}}, "objects": [{"name": "a", "prefab": "P",
                   "children": [{"path": "Muzzle"}]}]})",
                "object 'a': field 'path': 'a' has no child named 'Muzzle'"},
        BadFile{"self-containing prefab", R"({"prefabs": {"P": {"prefab": "P"}}})",
                "prefab 'P' contains itself"},
        // Values the physics cannot work with are refused with the field's range.
        BadFile{"number beyond a double", R"({"objects": [{"name": "a", "position": [1e999, 0]}]})",
                "not valid JSON: number overflow parsing '1e999'"},
        BadFile{
            "enormous position", R"({"objects": [{"name": "a", "position": [1e30, 0]}]})",
            "object 'a': field 'position': expected a number from -1000000 to 1000000, got 1e+30"},
        BadFile{"enormous scale", R"({"objects": [{"name": "a", "scale": [1, 1e5]}]})",
                "field 'scale': expected a number from -10000 to 10000, got 100000.0"},
        BadFile{"negative damping",
                R"({"objects": [{"name": "a", "components": [{"class": "Body2D",
                   "linear_damping": -1}]}]})",
                "field 'linear_damping': expected a number from 0 to 1000000, got -1"},
        BadFile{"radius of zero",
                R"({"objects": [{"name": "a", "components": [{"class": "Collider",
                   "shape": "circle", "radius": 0}]}]})",
                "field 'radius': expected a number from 0.001 to 10000, got 0"},
        BadFile{"subnormal size",
                R"({"objects": [{"name": "a", "components": [{"class": "Collider",
                   "size": [1, 1e-310]}]}]})",
                "field 'size': expected a number from 0.001 to 10000"},
        BadFile{"whole number of 1e30",
                R"({"objects": [{"name": "a", "components": [{"class": "Collider",
                   "mask": 1e30}]}]})",
                "field 'mask': expected a whole number from 0 to 65535, got 1e+30"},
        BadFile{
            "long name quoted short",
            R"({"objects": [{"name": "a", "components": [{"class": "Nope_________________________________________________________________________________________________________"}]}]})",
            "unknown class "
            "'Nope____________________________________________________________________________..."
            "'"}),
    [](const auto& param_info) { return test::test_name(param_info.param.what); });

// Loads into a scene without the Probe class, which the generated prefabs do not use. An empty
// result means the load succeeded, and the searches in the tests then fail.
std::string load_error(const std::string& text) {
  test::BareScene bare;
  try {
    bare.load_json(text, "deep.json");
  } catch (const LoadError& e) {
    return e.what();
  }
  return "";
}

TEST(Loader, PrefabsThatNestTooDeepAreRefusedBeforeTheStackRunsOut) {
  // Each prefab is a copy of the next, built inside it: deep recursion, no deep tree.
  std::string chain = R"({"prefabs": {)";
  // P0 copies P1, P1 copies P2, and so on up to P4999, which copies P5000. Each entry ends in a
  // comma, so the closing P5000 has to follow without one.
  for (int i = 0; i < 5000; ++i)
    chain += "\"P" + std::to_string(i) + "\": {\"prefab\": \"P" + std::to_string(i + 1) + "\"}, ";
  chain += R"("P5000": {}}})";
  EXPECT_NE(load_error(chain).find("nest deeper than 64 levels"), std::string::npos);
  // Each prefab holds the one before it (built first, in name order): a deeper tree each time.
  std::string stack = R"({"prefabs": {"A0000": {})";
  // The four digits keep name order equal to number order. Without the zeros A10 would sort before
  // A2, and a prefab could come up before the one it holds.
  for (int i = 1; i < 5000; ++i) {
    char entry[64];
    // An entry takes 46 characters and the final null, so 64 bytes are enough while the numbers
    // stay at four digits.
    std::snprintf(entry, sizeof entry, R"(, "A%04d": {"children": [{"prefab": "A%04d"}]})", i,
                  i - 1);
    stack += entry;
  }
  stack += "}}";
  // A0000 is a single object and each later prefab adds one above it, so A0063 heads a line of 64
  // objects. The name in the message shows that the load stops there and does not go on to A4999.
  EXPECT_NE(load_error(stack).find("prefab 'A0063' would nest objects deeper than 64 levels"),
            std::string::npos)
      << load_error(stack);
}

TEST(Loader, AMissingFileIsALoadError) {
  test::BareScene bare;
  EXPECT_THROW(bare.load("no/such/scene.json"), LoadError);
}

// The instance gives no tag and takes the prefab's, but sets its own position. A child entry with
// "path" edits the child found there, counted from the instance, where one with "name" would
// describe a new child.
TEST(Loader, PrefabInstancesTakeTheirOwnPlacementAndFields) {
  test::BareScene bare{test::register_probe};
  bare.load_json(R"({
    "prefabs": {"Turret": {"tag": "Gun", "components": [{"class": "Probe", "delay": 2}],
                           "children": [{"name": "Gun", "children": [{"name": "Muzzle"}]}]}},
    "objects": [{"name": "t1", "prefab": "Turret", "position": [5, 1],
                 "components": [{"class": "Probe", "label": "one"}],
                 "children": [{"path": "Gun/Muzzle", "active": false,
                               "components": [{"class": "Probe", "label": "muzzle"}]}]}]})");
  GameObject& t1 = *bare.object("t1");
  EXPECT_EQ(t1.tag(), "Gun");
  EXPECT_EQ(t1.transform().position(), (Vec3{5, 1, 0}));
  // The instance names Probe again, which edits the prefab's component and adds no second one. The
  // label therefore comes from the instance and the delay of 2 remains from the prefab.
  ASSERT_EQ(t1.components().size(), 1u);
  EXPECT_EQ(t1.get<test::Probe>()->label, "one");
  EXPECT_EQ(t1.get<test::Probe>()->delay, 2);
  GameObject& muzzle = *t1.find_child("Gun")->find_child("Muzzle");
  EXPECT_FALSE(muzzle.active_self());
  // The prefab gives Muzzle no components, so here the same kind of entry adds a Probe.
  EXPECT_EQ(muzzle.get<test::Probe>()->label, "muzzle");
}

}  // namespace
}  // namespace kb
