/*
 * Tests the simulated advert network and the reading of its settings. The network tests move a
 * hand-driven clock and follow a rewarded video from load through show to close, then check early
 * loads, close handlers and the seeded fill rate. The settings tests read the game's own JSON
 * file, expect errors that name the file and key, and send settings through the compact form and
 * back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/ads/ads.hpp"
#include "platform/assets/loader.hpp"

namespace kb {
namespace {

class NetworkTest : public ::testing::Test {
 protected:
  NetworkTest() { adverts.initialize("app"); }
  // No frame loop is needed: the network compares its times with this clock, so moving it is
  // enough.
  void advance(double seconds) { time.real += seconds; }

  // Declaration order matters: adverts is constructed from time and settings, and video refers
  // into adverts.
  Time time;
  AdSettings settings;
  Adverts adverts{time, settings};
  RewardedVideo& video = adverts.rewarded_video();
};

TEST_F(NetworkTest, AnAdvertLoadsAfterTheDelayAndClosesAfterTheCountdown) {
  int closed = 0;
  video.ad_closed().add({this, "count"}, [&](RewardedVideo&) { ++closed; });
  video.load("unit");
  advance(0.9);
  EXPECT_FALSE(video.is_loaded());
  // 0.9 and 0.1 reach the default load delay of one second.
  advance(0.1);
  ASSERT_TRUE(video.is_loaded());
  video.show();
  EXPECT_TRUE(adverts.showing());
  // Showing uses up the loaded advert; another one has to be loaded first.
  EXPECT_FALSE(video.is_loaded());
  advance(4);
  // The default countdown is 5 seconds, so after 4 there is 1 left and close refuses.
  EXPECT_DOUBLE_EQ(adverts.network().seconds_left(), 1);
  EXPECT_FALSE(adverts.network().close());
  advance(1);
  EXPECT_TRUE(adverts.network().close());
  EXPECT_FALSE(adverts.showing());
  EXPECT_EQ(closed, 1);
}

TEST_F(NetworkTest, NothingLoadsBeforeTheGameHasInitialised) {
  Adverts fresh{time, settings};
  fresh.rewarded_video().load("unit");
  // Twice the default delay, so the load was ignored and not merely late.
  advance(2);
  EXPECT_FALSE(fresh.rewarded_video().is_loaded());
  fresh.initialize("app");
  // A second call does not replace the application id.
  fresh.initialize("other");
  EXPECT_EQ(fresh.network().application_id(), "app");
}

TEST_F(NetworkTest, UnregisteringTakesOffOneRegistrationAndAnUnknownOneIsHarmless) {
  AdClosedEvent& e = video.ad_closed();
  e.remove({this, "never"});
  e.add({this, "a"}, [](RewardedVideo&) {});
  // Equal keys are not merged: two registrations less one removal leave one.
  e.add({this, "a"}, [](RewardedVideo&) {});
  e.remove({this, "a"});
  EXPECT_EQ(e.count({this, "a"}), 1u);
}

TEST_F(NetworkTest, FillsFollowTheRateAndTheSeed) {
  settings.fill_rate = 0.3;
  // With no delay and no countdown a request is settled, shown and closed at a single clock time,
  // so the loop never has to advance it.
  settings.load_delay = 0;
  settings.countdown = 0;
  auto fills = [&] {
    // Configuring again restarts the random sequence from the seed, which is why the second run
    // must equal the first.
    adverts.configure(settings);
    std::vector<bool> out;
    AdSlot slot;
    for (int i = 0; i < 1000; ++i) {
      adverts.network().request(slot, "unit");
      out.push_back(slot.loaded(time.real));
      adverts.network().present(slot, AdKind::Interstitial, {});
      adverts.network().close();
    }
    return out;
  };
  const std::vector<bool> first = fills();
  EXPECT_EQ(fills(), first);
  // 1000 requests at 0.3 give 300 expected fills. The spread is about 14.5, so 60 either way is
  // roughly four standard deviations.
  EXPECT_NEAR(static_cast<double>(std::count(first.begin(), first.end(), true)), 300, 60);
}

TEST(AdSettingsFile, TheGamesFileHoldsEverySetting) {
  const AdSettings s = read_ad_settings(std::filesystem::path(KB_SOURCE_DIR) / "content/ads.json");
  EXPECT_FALSE(s.application_id.empty());
  EXPECT_FALSE(s.interstitial_unit.empty());
  // A set drops repeats, so two skins sharing a unit would bring the size below four.
  std::set<std::string> units;
  for (const auto& [name, unit] : s.rewarded_units) units.insert(unit);
  EXPECT_EQ(units.size(), 4u) << "one distinct unit per skin";
}

TEST(AdSettingsFile, ErrorsNameTheFileAndTheKey) {
  struct Bad {
    const char* json;
    const char* message;
  };
  for (Bad b : {Bad{R"({"fill_rate": 2})", "ads.json: field 'fill_rate': must be between"},
                Bad{R"({"load_delay": "1"})", "field 'load_delay': expected a number"},
                Bad{R"({"rewarded_units": {"golf_ball": "x"}})",
                    "field 'rewarded_units.golf_ball': not a skin"},
                Bad{R"({"countdwn": 5})", "field 'countdwn': not an advert setting"},
                Bad{R"({"seed": -1})", "field 'seed'"}}) {
    try {
      parse_ad_settings(nlohmann::json::parse(b.json), "ads.json");
      ADD_FAILURE() << b.json << " was accepted";
    } catch (const LoadError& e) {
      // Messages are matched as substrings, so a row can give just the part it cares about.
      EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
    }
  }
}

// The page's compact form keeps every setting exactly, and refuses a form cut short, one with
// bytes after it, an unknown skin or a value out of range, naming the file and the key.
TEST(AdSettingsFile, TheCompactFormKeepsEverySettingAndRefusesDamage) {
  // Values chosen to be hard to carry over: quotes inside a string, fractions with no exact binary
  // form, a tiny delay and the largest 32-bit seed. The comparisons below are exact, so a rounded
  // number would fail.
  AdSettings s;
  s.application_id = "app \"one\"";
  s.rewarded_units["world_ball"] = "world-unit";
  s.interstitial_unit = "between";
  s.interstitial_request_pause = 0.1;
  s.load_delay = 1e-9;
  s.fill_rate = 0.3;
  s.countdown = 86400;
  s.seed = 4294967295u;
  const std::string form = write_compact_ad_settings(s);
  const AdSettings back = read_compact_ad_settings(form, "ads.compact");
  EXPECT_EQ(back.application_id, s.application_id);
  EXPECT_EQ(back.rewarded_units, s.rewarded_units);
  EXPECT_EQ(back.interstitial_unit, s.interstitial_unit);
  EXPECT_EQ(back.interstitial_request_pause, s.interstitial_request_pause);
  EXPECT_EQ(back.load_delay, s.load_delay);
  EXPECT_EQ(back.fill_rate, s.fill_rate);
  EXPECT_EQ(back.countdown, s.countdown);
  EXPECT_EQ(back.seed, s.seed);

  // The writer takes these unchecked; it is the reader that must refuse them.
  AdSettings golf;
  golf.rewarded_units = {{"golf_ball", "x"}};
  AdSettings too_full;
  too_full.fill_rate = 2;
  struct Bad {
    std::string form;
    const char* message;
  };
  // The first form loses its last three bytes and the second gains one.
  for (const Bad& b :
       {Bad{form.substr(0, form.size() - 3), "ads.compact"}, Bad{form + "x", "ads.compact"},
        Bad{"{}", "ads.compact: not a compact form"},
        Bad{write_compact_ad_settings(golf), "'rewarded_units.golf_ball': not a skin"},
        Bad{write_compact_ad_settings(too_full), "'fill_rate': must be between"}}) {
    try {
      read_compact_ad_settings(b.form, "ads.compact");
      ADD_FAILURE() << b.message << ": accepted";
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace kb
