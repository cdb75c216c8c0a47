/*
 * Checks the synthesized sounds as plain samples, then what the mixer reports for a live scene.
 * The mixer test needs SDL audio and is skipped when the mixer cannot open. Its frame helper steps
 * the session before updating the mixer, so a source switched on or off shows in the next list
 * returned.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless/session.hpp"
#include "app/sound/mixer.hpp"
#include "app/sound/synth.hpp"

namespace kb {
namespace {

TEST(Synth, EverySoundIsAudibleAndWithinRange) {
  for (std::string_view name : sound_names()) {
    const auto samples = synthesize(name, 48000);
    ASSERT_FALSE(samples.empty()) << name;
    float peak = 0;
    // The absolute value folds in the negative half: a sample of -1.2 gives a peak of 1.2 and
    // breaks the upper bound.
    for (float s : samples) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.5f) << name;
    EXPECT_LE(peak, 1.0f) << name;
  }
}

TEST(Synth, TheMenuMusicLoopsAndAClickIsShort) {
  EXPECT_GT(synthesize("music_menu", 48000).size(), 48000u * 4);
  EXPECT_LT(synthesize("click", 48000).size(), 48000u / 10);
  // An unknown name or a zero rate gives no samples rather than an exception.
  EXPECT_TRUE(synthesize("no_such_sound", 48000).empty());
  EXPECT_TRUE(synthesize("shot", 0).empty());
}

}  // namespace
}  // namespace kb

namespace kb {
namespace {

// The menu's music keeps looping frame after frame, stops with its source and comes back.
TEST(Mixer, KeepsTheMusicOfActiveSourcesFrameAfterFrame) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  {
    // Leaving this block destroys the mixer, then the session, before SDL_QuitSubSystem is called.
    Session s;
    s.load_json(R"({"objects": [{"name": "menu", "components": [
      {"class": "SoundSource", "sound": "music_menu"}]}]})");
    Mixer mixer;
    std::ostringstream warn;
    if (!mixer.open(warn)) GTEST_SKIP() << warn.str();
    const auto frame = [&] {
      s.frame();
      mixer.update(s.scene());
      return mixer.music();
    };
    const std::vector<std::string> menu = {"music_menu"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(frame(), menu) << "frame " << i;
    s.object("menu")->set_active(false);
    EXPECT_TRUE(frame().empty());
    s.object("menu")->set_active(true);
    EXPECT_EQ(frame(), menu);
    EXPECT_EQ(frame(), menu);
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
}  // namespace kb
