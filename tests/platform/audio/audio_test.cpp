/*
 * Checks which sounds the listener records and at what volume, with no need to hear them. Sounds
 * reach it through direct calls, through an object becoming active or through a button press, and
 * take_played hands over the record and empties it.
 */
#include "platform/audio/audio.hpp"

#include <gtest/gtest.h>

#include "platform/ui/ui.hpp"
#include "tests/support/bare_scene.hpp"
#include "tests/support/probe.hpp"

namespace kb {
namespace {

TEST(AudioListener, MasterVolumeScalesEverySoundAndStaysInRange) {
  struct Case {
    float master, sound, heard;
  };
  AudioListener listener;
  // Both volumes are held to 0 to 1 before they are multiplied. Master 3 with sound 0.5 gives 0.5,
  // and master 0.5 with sound 2 also gives 0.5, where limiting only the product would give 1 both
  // times.
  for (Case c : {Case{1, 0.5f, 0.5f}, Case{0, 1, 0}, Case{0.5f, 0.5f, 0.25f}, Case{3, 0.5f, 0.5f},
                 Case{-1, 1, 0}, Case{0.5f, 2, 0.5f}}) {
    listener.set_volume(c.master);
    listener.play("pop", c.sound);
    const auto played = listener.take_played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_FLOAT_EQ(played[0].volume, c.heard) << c.master << " x " << c.sound;
  }
  EXPECT_TRUE(listener.take_played().empty());
}

TEST(SoundSource, PlaysWhenActivatedAndWhenAskedByName) {
  test::BareScene bare;
  bare.load_json(R"({"objects": [
    {"id": "boom", "name": "boom", "active": false, "components": [
      {"class": "SoundSource", "sound": "explosion", "volume": 0.8}]},
    {"id": "click", "name": "click", "components": [
      {"class": "SoundSource", "sound": "click", "play_on_active": false}]},
    {"name": "b", "components": [{"class": "Button",
                                  "targets": [{"object": "click", "method": "play"}]}]}]})");
  AudioListener& listener = bare.scene().service<AudioListener>();
  listener.set_volume(0.5f);
  // Loading plays nothing: "boom" is inactive and "click" has play_on_active off.
  EXPECT_TRUE(listener.take_played().empty());
  bare.object("boom")->set_active(true);
  bare.object("b")->get<Button>()->press();
  const auto played = listener.take_played();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].sound, "explosion");
  EXPECT_FLOAT_EQ(played[0].volume, 0.4f);
  EXPECT_EQ(played[1].sound, "click");
  EXPECT_FLOAT_EQ(played[1].volume, 0.5f);
}

}  // namespace
}  // namespace kb
