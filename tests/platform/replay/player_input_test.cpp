/*
 * Checks that PlayerInput passes each action to the watchers registered at that moment, and that
 * setting unchanged axes produces none.
 */
#include "platform/replay/player_input.hpp"

#include <gtest/gtest.h>

#include "platform/replay/recording.hpp"
#include "tests/support/bare_scene.hpp"
#include "tests/support/probe.hpp"

namespace kb {
namespace {

TEST(PlayerInput, EveryWatcherSeesEveryActionUntilItStops) {
  test::BareScene bare{test::register_probe};
  bare.load_json(R"({"objects": [{"name": "menu", "components": [{"class": "Probe"}]}]})");
  PlayerInput input(bare.scene(), bare.loop());
  std::vector<std::string> first, second;
  // The returned watcher holds a reference to the vector, so the vector must exist whenever an
  // action is sent. Axes are noted as the exact text of the horizontal value, other actions by
  // their target.
  const auto note = [](std::vector<std::string>& into) {
    return [&into](const InputAction& a) {
      into.push_back(a.kind == InputAction::Kind::Axes ? exact_text(a.horizontal) : a.target);
    };
  };
  const int one = input.watch(note(first));
  input.watch(note(second));
  input.set_axes(0.25f, 0);
  input.set_axes(0.25f, 0);  // unchanged: no action
  input.unwatch(one);
  input.call("Ping");
  EXPECT_EQ(first, std::vector<std::string>{"0.25"});
  EXPECT_EQ(second, (std::vector<std::string>{"0.25", "Ping"}));
}

}  // namespace
}  // namespace kb
