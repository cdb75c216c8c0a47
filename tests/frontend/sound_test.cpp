#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/sound/synth.hpp"

namespace kb {
namespace {

TEST(Synth, EverySoundIsAudibleAndWithinRange) {
  for (std::string_view name : sound_names()) {
    const auto samples = synthesize(name, 48000);
    ASSERT_FALSE(samples.empty()) << name;
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.5f) << name;
    EXPECT_LE(peak, 1.0f) << name;
  }
}

TEST(Synth, TheMenuMusicLoopsAndAClickIsShort) {
  EXPECT_GT(synthesize("music_menu", 48000).size(), 48000u * 4);
  EXPECT_LT(synthesize("click", 48000).size(), 48000u / 10);
  EXPECT_TRUE(synthesize("no_such_sound", 48000).empty());
  EXPECT_TRUE(synthesize("shot", 0).empty());
}

}  // namespace
}  // namespace kb
