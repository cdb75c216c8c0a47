#include <gtest/gtest.h>

#include "app/session.hpp"
#include "tests/support/game_steps.hpp"

namespace kb {
namespace {

// A scene may leave any reference of the outcome and menu scripts empty: every operation still
// runs, and only the actions that need the missing object are skipped.
TEST(EmptyReferences, EveryOperationOfEveryScriptRuns) {
  const char* const classes[] = {
      "Retry",        "LevelComplate", "Level20TuzakAnim", "Level20anim1", "Level20anim2",
      "Level20Retry", "SaveSystem",    "MainMenuScript",   "Loading",      "Sound"};
  for (const char* cls : classes) {
    SCOPED_TRACE(cls);
    Session s;
    s.scene().service<Store>().write_int("SaveData", 12);
    s.load_json(std::string(R"({"objects": [
      {"name": "ball", "tag": "Ball", "position": [0, 5], "components": [
        {"class": "Body2D", "gravity_scale": 0, "allow_sleep": false},
        {"class": "Collider", "shape": "circle", "radius": 0.5}]},
      {"name": "script", "components": [{"class": "Collider", "size": [2, 2], "sensor": true},
        {"class": ")") +
                cls + R"("}]}]})");
    s.run(1);
    Component& script = *s.object("script")->components().back();
    for (const auto& [name, method] : s.scene().registry().of(script).methods) method(script);
    s.object("ball")->transform().set_position({0, 0, 0});
    test::advance(s, 30);
    s.object("ball")->set_active(false);
    test::advance(s, 1);
  }
}

}  // namespace
}  // namespace kb
