/*
 * Checks the simulated advert network and the reading of its settings. The network tests move a
 * clock by hand, so loading and countdowns take no real time, and follow an advert from request to
 * close. The settings tests read the game's own file, feed the parser bad input, and check which
 * file a session picks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/headless/session.hpp"
#include "platform/ads/ads.hpp"
#include "platform/assets/loader.hpp"

namespace kb {
namespace {

// The order of the members matters: adverts is built from time and settings, and video refers into
// adverts, so each must be declared after what it uses. The constructor initialises the network
// because requests made before that load nothing.
class NetworkTest : public ::testing::Test {
 protected:
  NetworkTest() { adverts.initialize("app"); }
  void advance(double seconds) { time.real += seconds; }

  Time time;
  AdSettings settings;
  Adverts adverts{time, settings};
  RewardedVideo& video = adverts.rewarded_video();
};

TEST_F(NetworkTest, AnAdvertLoadsAfterTheDelayAndClosesAfterTheCountdown) {
  int closed = 0;
  video.ad_closed().add({this, "count"}, [&](RewardedVideo&) { ++closed; });
  video.load("unit");
  // The default delay is 1 s: nothing is there at 0.9 s, and the advert is loaded at exactly 1.0
  // s.
  advance(0.9);
  EXPECT_FALSE(video.is_loaded());
  advance(0.1);
  ASSERT_TRUE(video.is_loaded());
  video.show();
  EXPECT_TRUE(adverts.showing());
  // Showing uses up the loaded advert, so another show needs another load.
  EXPECT_FALSE(video.is_loaded());
  advance(4);
  EXPECT_DOUBLE_EQ(adverts.network().seconds_left(), 1);
  // With 1 s of the 5 s countdown left, close refuses and the advert stays up. Once the countdown
  // ends it succeeds, and the closed event fires once.
  EXPECT_FALSE(adverts.network().close());
  advance(1);
  EXPECT_TRUE(adverts.network().close());
  EXPECT_FALSE(adverts.showing());
  EXPECT_EQ(closed, 1);
}

TEST_F(NetworkTest, NothingLoadsBeforeTheGameHasInitialised) {
  Adverts fresh{time, settings};
  fresh.rewarded_video().load("unit");
  // Twice the default delay, so a request that had been accepted would have loaded by now.
  advance(2);
  EXPECT_FALSE(fresh.rewarded_video().is_loaded());
  fresh.initialize("app");
  // The second call changes nothing: the first application ID stays.
  fresh.initialize("other");
  EXPECT_EQ(fresh.network().application_id(), "app");
}

// A registration is known by its owner and name together. Adding the same pair twice keeps both,
// and one remove takes off just one, leaving a count of 1.
TEST_F(NetworkTest, UnregisteringTakesOffOneRegistrationAndAnUnknownOneIsHarmless) {
  AdClosedEvent& e = video.ad_closed();
  e.remove({this, "never"});
  e.add({this, "a"}, [](RewardedVideo&) {});
  e.add({this, "a"}, [](RewardedVideo&) {});
  e.remove({this, "a"});
  EXPECT_EQ(e.count({this, "a"}), 1u);
}

TEST_F(NetworkTest, FillsFollowTheRateAndTheSeed) {
  settings.fill_rate = 0.3;
  // With no delay and no countdown, each of the 1000 rounds can request, show and close at the
  // same instant, without moving the clock.
  settings.load_delay = 0;
  settings.countdown = 0;
  auto fills = [&] {
    // Configuring again restarts the sequence of fills from the seed; without it the second run
    // would carry on from the first and differ.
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
  // The expected count is 1000 * 0.3 = 300 with a standard deviation of about 14.5, so 60 allows
  // some four deviations.
  EXPECT_NEAR(static_cast<double>(std::count(first.begin(), first.end(), true)), 300, 60);
}

TEST(AdSettingsFile, TheGamesFileHoldsEverySetting) {
  const AdSettings s = read_ad_settings(std::filesystem::path(KB_SOURCE_DIR) / "content/ads.json");
  EXPECT_FALSE(s.application_id.empty());
  EXPECT_FALSE(s.interstitial_unit.empty());
  // A set drops duplicates, so two skins sharing a unit would bring the size below 4.
  std::set<std::string> units;
  for (const auto& [name, unit] : s.rewarded_units) units.insert(unit);
  EXPECT_EQ(units.size(), 4u) << "one distinct unit per skin";
}

TEST(AdSettingsFile, ErrorsNameTheFileAndTheKey) {
  struct Bad {
    const char* json;
    const char* message;
  };
  // The cases are a value out of range, a wrong type, an unknown skin inside a nested object, a
  // misspelt key and a negative seed. Only a fragment of each message is compared.
  for (Bad b : {Bad{R"({"fill_rate": 2})", "ads.json: field 'fill_rate': must be between"},
                Bad{R"({"load_delay": "1"})", "field 'load_delay': expected a number"},
                Bad{R"({"rewarded_units": {"golf_ball": "x"}})",
                    "field 'rewarded_units.golf_ball': not a skin"},
                Bad{R"({"countdwn": 5})", "field 'countdwn': not an advert setting"},
                Bad{R"({"seed": -1})", "field 'seed'"}}) {
    try {
      parse_ad_settings(nlohmann::json::parse(b.json), "ads.json");
      // Reached only if the parser did not throw. It records the failure and lets the loop go on
      // to the other cases.
      ADD_FAILURE() << b.json << " was accepted";
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
    }
  }
}

TEST(AdSettingsFile, ASessionReadsTheFileBesideItsSceneUnlessGivenOne) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "kb_ads_settings";
  std::filesystem::create_directories(dir);
  // Each stream is a temporary that closes at the end of its statement, so the files are complete
  // before a session reads them.
  std::ofstream(dir / "scene.json") << R"({"objects": []})";
  std::ofstream(dir / "ads.json") << R"({"application_id": "beside", "load_delay": 0})";
  std::ofstream(dir / "other.json") << R"({"application_id": "given"})";
  Session beside;
  beside.load(dir / "scene.json");
  EXPECT_EQ(beside.scene().service<Adverts>().settings().application_id, "beside");
  SessionOptions options;
  options.ads_settings = dir / "other.json";
  Session given(options);
  given.load(dir / "scene.json");
  EXPECT_EQ(given.scene().service<Adverts>().settings().application_id, "given");
  // The given file has no load_delay, while the one beside the scene sets 0. Getting the default
  // shows that the given file replaces the other and is not merged with it.
  EXPECT_EQ(given.scene().service<Adverts>().settings().load_delay, AdSettings{}.load_delay);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kb
