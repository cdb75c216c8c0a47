/*
 * Loads scenes whose objects are written as placements of a template, and checks what the
 * placements become: names, positions, component fields and children. The same is done for a level
 * list, which places one template per entry and fills in some parameters itself. Mistakes in a
 * placement or a list have to stop the load with a message that says where they are. Component
 * fields are looked up by name at run time, so the tests need not know the component's class.
 */
#include <gtest/gtest.h>

#include "app/headless/fields.hpp"
#include "platform/ui/ui.hpp"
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

// The text is put between the brackets as it is, so it has to be a comma-separated run of objects
// without brackets of its own.
std::string scene_with(const std::string& objects) {
  return std::string("{") + kTemplates + R"(, "objects": [)" + objects + "]}";
}

TEST(Templates, APlacementIsTheTemplateWithItsParameters) {
  Session session{test::probe_options()};
  // The first placement gives only the two needed parameters, so its label comes from the default
  // "post ${n}", itself filled in to "post 1". "${at.1}" takes element 1 of [4, 2.5], which is
  // 2.5, and "${n:text}" turns the number 1 into the string a label needs.
  session.load_json(scene_with(R"(
      {"template": "Post", "with": {"n": 1, "at": [4, 2.5]}},
      {"name": "Row", "children": [{"template": "Post", "with": {"n": 2, "at": [8, 1],
        "label": "the second", "more": [{"name": "Flag"}, {"name": "Lamp"}]}}]})"));
  GameObject& first = *session.object("Post1");
  EXPECT_EQ(first.transform().position().x, 4);
  Component& probe = *find_component(first, "Probe");
  // The address carries no type, so the cast has to name exactly the type of the field.
  EXPECT_EQ(*static_cast<std::string*>(find_field(probe, "label")->address(probe)), "post 1");
  EXPECT_EQ(*static_cast<float*>(find_field(probe, "delay")->address(probe)), 2.5f);
  EXPECT_EQ(first.get<TextLabel>()->text, "1");
  // Every child of the layer that has a gun, in order; the rod has none.
  const std::vector<GameObject*> guns = objects_field(probe, "list");
  ASSERT_EQ(guns.size(), 2u);
  EXPECT_EQ(guns[0]->path(), "Post1/layer/A/Gun");
  EXPECT_EQ(guns[1]->path(), "Post1/layer/B/Gun");

  GameObject& second = *session.object("Post2");
  EXPECT_EQ(second.parent(), session.object("Row"));
  Component& probe2 = *find_component(second, "Probe");
  EXPECT_EQ(*static_cast<std::string*>(find_field(probe2, "label")->address(probe2)), "the second");
  // The layer is the first child; "...${more}" then puts the two elements of the list in its own
  // place, not one nested list.
  ASSERT_EQ(second.children().size(), 3u);
  EXPECT_EQ(second.children()[1]->name(), "Flag");
  EXPECT_EQ(second.children()[2]->name(), "Lamp");
}

// A level list places its template once per entry, after the scene's other objects, and the
// session's classes follow its plan: the menu has a field for every level of the list.
TEST(Templates, ALevelListIsThePlanOfTheGame) {
  Session session;
  // A parameter may come from the entry, from "last" for the final entry, or from the defaults,
  // and the entry's own value wins: level 3 says "own" although "last" says "yes".
  session.load_json(R"({"templates": {"L": {"needs": ["n", "next", "season", "x"],
      "defaults": {"end": "no"}, "object": {"id": "level${n}", "name": "level${n}",
      "position": ["${x}", 0], "children": [{"name": "to ${next} in ${season} ${end}"}]}}},
    "objects": [{"name": "menu", "components": [{"class": "MainMenuScript", "level3": "level3"}]}],
    "levels": {"template": "L", "second_season": 3, "last": {"end": "yes"},
      "list": [{"n": 1, "x": 10}, {"n": 2, "x": 20}, {"n": 3, "x": 30, "end": "own"}]}})");
  // Three levels, with the second season beginning at level 3.
  EXPECT_EQ(session.levels(), (LevelPlan{3, 3}));
  const auto& objects = session.scene().objects();
  EXPECT_EQ(objects.front()->name(), "menu");
  // The list itself supplies "next" as n + 1 and "season" by comparing n with second_season: level
  // 1 gets 2 and 1, level 3 gets 4 and 2, though no level 4 exists.
  EXPECT_EQ(session.object("level1")->children()[0]->name(), "to 2 in 1 no");
  EXPECT_EQ(session.object("level3")->children()[0]->name(), "to 4 in 2 own");
  EXPECT_EQ(session.object("level3")->transform().position().x, 30);
  EXPECT_EQ(object_field(*find_component(*session.object("menu"), "MainMenuScript"), "level3"),
            session.object("level3"));
}

// One row of the table: "what" becomes the test's name, "objects" goes into the scene's object
// list, and "message" is a part of the expected error, not the whole of it.
struct BadPlacement {
  const char* what;
  const char* objects;
  const char* message;
};

class TemplateErrorTest : public ::testing::TestWithParam<BadPlacement> {};

TEST_P(TemplateErrorTest, NamesTheFileTheTemplateAndTheParameter) {
  Session session{test::probe_options()};
  try {
    session.load_json(scene_with(GetParam().objects), "bad.json");
    // FAIL records the failure and returns from the test, so loading without an error does not
    // reach the handler below.
    FAIL() << "loaded without an error";
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    // Searching backwards from position 0 can match only at the start, so the message has to begin
    // with the file's name.
    EXPECT_EQ(std::string(e.what()).rfind("bad.json", 0), 0u) << e.what();
  }
}

// Several rows break a parameter only where the template uses it: a list for n fails inside
// "post${n}", an "at" of one element fails at "${at.1}", and "la*er" fails once it stands in the
// path of the probe's list. A label of "${label}" would be filled in without end, so the depth
// limit stops it.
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

TEST(Templates, ALevelListOutOfOrderIsRefused) {
  Session session;
  try {
    // The scene has no template "L", so the numbering has to be refused before the template is
    // looked up.
    session.load_json(R"({"levels": {"template": "L", "list": [{"n": 1}, {"n": 3}]}})", "bad.json");
    FAIL() << "loaded without an error";
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("entry 2 has the number 3"), std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace kb
