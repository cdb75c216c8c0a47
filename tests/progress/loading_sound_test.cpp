/*
 * Tests two small scene components, the loading screen and the sound switch, by calling their
 * methods by name and looking at the objects they change. The loading test is about timing and the
 * sound test about repeated presses.
 */
#include <gtest/gtest.h>

#include "app/headless/session.hpp"
#include "platform/audio/audio.hpp"
#include "tests/support/game_steps.hpp"

namespace kb {
namespace {

using test::advance;
using test::call;
using test::clip_of;

TEST(LoadingScreen, PlaysItsClipAndMovesTheObjectTwoSecondsAfterEachCall) {
  Session s;
  s.load_json(
      test::scene_of({test::player_object("anim", {"LoadingAnim"}),
                      R"({"id": "ball", "name": "ball", "position": [4, 5, 6], "rotation": 20})",
                      R"({"name": "loading", "components": [{"class": "Loading", "anim": "anim",
           "ball": "ball"}]})"}));
  s.run(1);
  Component& loading = *s.object("loading")->components().front();
  Transform& ball = s.object("ball")->transform();
  call(loading, "loading");
  EXPECT_EQ(clip_of(s, "anim"), "LoadingAnim");
  advance(s, 1);
  // The second call overlaps the first, and each keeps its own delay: the moves fall due 2 and 3
  // seconds after the first call.
  call(loading, "loading");
  advance(s, 0.9);
  EXPECT_EQ(ball.position(), (Vec3{4, 5, 6}));
  advance(s, 0.1);
  EXPECT_EQ(ball.position(), (Vec3{0, -30, 0}));
  EXPECT_FLOAT_EQ(ball.rotation(), 20);
  // Moving the ball away makes the second move visible; otherwise it would already be at the
  // target.
  ball.set_position({1, 1, 1});
  advance(s, 1);
  EXPECT_EQ(ball.position(), (Vec3{0, -30, 0}));
}

TEST(SoundSwitch, TheSwitchSilencesAndRestoresTheMasterVolume) {
  Session s;
  s.load_json(R"({"objects": [{"id": "on", "name": "on"},
    {"id": "off", "name": "off", "active": false}, {"id": "listener", "name": "listener"},
    {"name": "sound", "components": [{"class": "Sound", "SoundOn": "on", "SoundOff": "off",
      "Listener": "listener"}]}]})");
  s.run(1);
  Component& sound = *s.object("sound")->components().front();
  auto& listener = s.scene().service<AudioListener>();
  // The second press must leave the same state as the first, so AudioOn sets the silent state and
  // does not toggle it. AudioOff is the call that brings the volume back to 1.
  for (int press = 0; press < 2; ++press) {
    call(sound, "AudioOn");
    EXPECT_FALSE(s.object("on")->active_self());
    EXPECT_TRUE(s.object("off")->active_self());
    EXPECT_EQ(listener.volume(), 0);
  }
  call(sound, "AudioOff");
  EXPECT_TRUE(s.object("on")->active_self());
  EXPECT_FALSE(s.object("off")->active_self());
  EXPECT_EQ(listener.volume(), 1);
}

}  // namespace
}  // namespace kb
