#include <gtest/gtest.h>

#include "app/headless/session.hpp"
#include "tests/support/game_steps.hpp"

namespace kb {
namespace {

// A scene may leave any reference of the outcome and menu scripts empty: every operation still
// runs, the delayed steps it asks for included, and only the actions that need the missing
// object are skipped.
TEST(EmptyReferences, EveryOperationOfEveryScriptRuns) {
  // Each class with the number of operations it offers: buttons, animation events and delayed
  // steps (MainMenuScript: 9 of the menu and 4 for each of the 24 levels).
  const struct {
    const char* cls;
    std::size_t operations;
  } classes[] = {{"Retry", 5},
                 {"LevelComplate", 2},
                 {"Level20TuzakAnim", 7},
                 {"Level20anim1", 1},
                 {"Level20anim2", 1},
                 {"Level20Retry", 2},
                 {"SaveSystem", 0},
                 {"MainMenuScript", 9 + 4 * 24},
                 {"Loading", 2},
                 {"Sound", 2}};
  for (const auto& c : classes) {
    SCOPED_TRACE(c.cls);
    Session s{test::the_games_levels()};
    s.scene().service<Store>().write_int("SaveData", 12);
    s.load_json(std::string(R"({"objects": [
      {"name": "ball", "tag": "Ball", "position": [0, 5], "components": [
        {"class": "Body2D", "gravity_scale": 0, "allow_sleep": false},
        {"class": "Collider", "shape": "circle", "radius": 0.5}]},
      {"name": "script", "components": [{"class": "Collider", "size": [2, 2], "sensor": true},
        {"class": ")") +
                c.cls + R"("}]}]})");
    s.run(1);
    Component& script = *s.object("script")->components().back();
    const auto& methods = registry_of(s.scene()).of(script).methods;
    EXPECT_EQ(methods.size(), c.operations);
    for (const auto& [name, method] : methods) method(script);
    // The ball rolls into the script's trigger volume, and is knocked out later.
    s.object("ball")->transform().set_position({0, 0, 0});
    test::advance(s, 30);
    s.object("ball")->set_active(false);
    test::advance(s, 1);
    EXPECT_EQ(s.scene().scheduler().pending(), 0u) << "a delayed step never ran";
  }
}

}  // namespace
}  // namespace kb
