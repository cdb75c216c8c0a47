/*
 * Fills one template with different parameters and checks the objects that result, then the errors
 * for placements that cannot be filled. The scenes in the first two groups of tests start from the
 * same template text, and a helper wraps it and the test's own objects into one document. The
 * error cases are a table run through one parameterized test. A separate test covers the numbering
 * of a list of levels.
 */
#include <gtest/gtest.h>

#include "platform/ui/ui.hpp"
#include "tests/support/bare_scene.hpp"
#include "tests/support/names.hpp"
#include "tests/support/probe.hpp"

namespace kb {
namespace {

// A template of a labelled object with a probe whose list is every child of a layer that has
// a "Gun", the way a level's shell lists its turrets.
constexpr const char* kTemplates = R"("templates": {
  "Post": {
    "needs": ["n", "at"],
    "defaults": {"label": "post ${n}", "more": [], "guns": "layer/*/Gun"},
    "object": {
      "id": "post${n}", "name": "Post${n}", "position": "${at}",
      "components": [
        {"class": "Probe", "label": "${label}", "delay": "${at.1}", "list": ["post${n}/${guns}"]},
        {"class": "TextLabel", "text": "${n:text}"}],
      "children": [
        {"name": "layer", "children": [
          {"name": "A", "children": [{"name": "Gun"}]},
          {"name": "Rod"},
          {"name": "B", "children": [{"name": "Gun"}]}]},
        "...${more}"]}}})";

// The template text is a bare "templates" key with its value, not a document, so the outer braces
// and the "objects" list are added here. The argument is the inside of that list: entries with
// commas between them.
std::string scene_with(const std::string& objects) {
  return std::string("{") + kTemplates + R"(, "objects": [)" + objects + "]}";
}

TEST(Templates, APlacementIsTheTemplateWithItsParameters) {
  test::BareScene bare{test::register_probe};
  bare.load_json(scene_with(R"(
      {"template": "Post", "with": {"n": 1, "at": [4, 2.5]}},
      {"name": "Row", "children": [{"template": "Post", "with": {"n": 2, "at": [8, 1],
        "label": "the second", "more": [{"name": "Flag"}, {"name": "Lamp"}]}}]})"));
  // Post1 is the object's name. Its id is post1, and the paths in the template's "list" start from
  // the id.
  GameObject& first = *bare.object("Post1");
  // "${at}" is the whole string, so the list [4, 2.5] itself takes its place and not a text form
  // of it.
  EXPECT_EQ(first.transform().position().x, 4);
  const test::Probe& probe = *first.get<test::Probe>();
  // The label comes from the default "post ${n}", so a default may use another parameter: n is 1
  // and the text becomes "post 1".
  EXPECT_EQ(probe.label, "post 1");
  // "${at.1}" picks an element counted from 0, here the 2.5 of [4, 2.5].
  EXPECT_EQ(probe.delay, 2.5f);
  EXPECT_EQ(first.get<TextLabel>()->text, "1");
  // Every child of the layer that has a gun, in order; the rod has none.
  const std::vector<GameObject*>& guns = probe.list;
  ASSERT_EQ(guns.size(), 2u);
  EXPECT_EQ(guns[0]->path(), "Post1/layer/A/Gun");
  EXPECT_EQ(guns[1]->path(), "Post1/layer/B/Gun");

  GameObject& second = *bare.object("Post2");
  // A placement may also stand in a list of children, and its object then hangs under that parent.
  EXPECT_EQ(second.parent(), bare.object("Row"));
  EXPECT_EQ(second.get<test::Probe>()->label, "the second");
  // The template's own layer comes first, then the two entries of "more", set in where
  // "...${more}" stood.
  ASSERT_EQ(second.children().size(), 3u);
  EXPECT_EQ(second.children()[1]->name(), "Flag");
  EXPECT_EQ(second.children()[2]->name(), "Lamp");
}

struct BadPlacement {
  const char* what;
  const char* objects;
  const char* message;
};

class TemplateErrorTest : public ::testing::TestWithParam<BadPlacement> {};

// The faulty placement goes in beside a template that is itself valid, so the error must come from
// the placement.
TEST_P(TemplateErrorTest, NamesTheFileTheTemplateAndTheParameter) {
  test::BareScene bare{test::register_probe};
  try {
    bare.load_json(scene_with(GetParam().objects), "bad.json");
    FAIL() << "loaded without an error";
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    EXPECT_EQ(std::string(e.what()).rfind("bad.json", 0), 0u) << e.what();
  }
}

// Several rows fail only where the template uses the value. With "at" as [0] the position is
// replaced, but "${at.1}" asks for a second element that is not there. A label of "${label}" leads
// back to itself without end, and the limit of 16 steps turns that into an error.
INSTANTIATE_TEST_SUITE_P(
    Table, TemplateErrorTest,
    ::testing::Values(
        BadPlacement{"missing", R"({"template": "Post", "with": {"n": 1}})",
                     "template 'Post' needs the parameter 'at'"},
        BadPlacement{"unknown", R"({"template": "Post", "with": {"n": 1, "at": [0, 0], "m": 1}})",
                     "template 'Post' has no parameter 'm'"},
        BadPlacement{"no such template", R"({"template": "Gate"})", "no template named 'Gate'"},
        BadPlacement{"other keys", R"({"template": "Post", "name": "x"})",
                     "a placement of a template has only"},
        BadPlacement{"a list as text", R"({"template": "Post", "with": {"n": [1], "at": [0, 0]}})",
                     "parameter 'n': only a string or a whole number can stand in text"},
        BadPlacement{"splice of a number",
                     R"({"template": "Post", "with": {"n": 1, "at": [0, 0], "more": 3}})",
                     "parameter 'more': \"...\" needs a list"},
        BadPlacement{"no such element", R"({"template": "Post", "with": {"n": 1, "at": [0]}})",
                     "parameter 'at': has no element 1"},
        BadPlacement{"a value that names itself",
                     R"({"template": "Post", "with": {"n": 1, "at": [0, 0], "label": "${label}"}})",
                     "parameters name one another deeper than 16 times"},
        BadPlacement{"a star inside a name",
                     R"({"template": "Post", "with": {"n": 1, "at": [0, 0], "guns": "la*er"}})",
                     "\"*\" stands only for a whole step of a path, once"}),
    [](const auto& param_info) { return test::test_name(param_info.param.what); });

// Entries count from 1, so the second should have the number 2. No template L is defined in this
// document, yet the error must be about the order, so the numbers have to be checked before the
// template is looked up.
TEST(Templates, ALevelListOutOfOrderIsRefused) {
  test::BareScene bare;
  try {
    bare.load_json(R"({"levels": {"template": "L", "list": [{"n": 1}, {"n": 3}]}})", "bad.json");
    FAIL() << "loaded without an error";
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("entry 2 has the number 3"), std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace kb
