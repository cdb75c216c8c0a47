#include "platform/ads/interstitial.hpp"

#include <gtest/gtest.h>

#include "app/headless/session.hpp"
#include "game/ads/interstitial_request.hpp"

namespace kb {
namespace {

constexpr float kFrame = 0.1f;

// A paused game with the interstitial service and a trigger script: the service waits in real
// time, which goes on while the game is paused.
class PausedScene {
 public:
  explicit PausedScene(double load_delay, double fill_rate = 1, double request_pause = 0) {
    AdSettings s;
    s.load_delay = load_delay;
    s.fill_rate = fill_rate;
    s.interstitial_request_pause = request_pause;
    adverts().configure(s);
    session_.load_json(R"({"objects": [
      {"name": "service", "components": [{"class": "InterstitialService"}]},
      {"name": "trigger", "components": [{"class": "ReklamKontrol"}]}]})");
    session_.frame(kFrame);
    session_.loop().pause();
  }

  Adverts& adverts() { return session_.scene().service<Adverts>(); }
  bool shown() { return adverts().showing(); }
  void call() { session_.object("trigger")->get<InterstitialRequest>()->show(); }
  void wait(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) session_.frame(kFrame);
  }

 private:
  Session session_;
};

TEST(Interstitial, ALoadedAdvertShowsAtOnceAndALateOneIsLeftForTheNextCall) {
  PausedScene s(3.0);
  s.call();
  s.wait(2.4);
  EXPECT_FALSE(s.shown());
  s.wait(1.0);  // it loads at 3 s, after the 2.5 s wait of the call
  EXPECT_FALSE(s.shown());
  EXPECT_FALSE(s.adverts().interstitial()->waiting());
  s.call();
  ASSERT_TRUE(s.shown()) << "a loaded advert waits for no frame";
  EXPECT_EQ(s.adverts().network().overlay()->kind, AdKind::Interstitial);
  EXPECT_EQ(s.adverts().network().overlay()->unit_id, "test-interstitial");
}

TEST(Interstitial, AnAdvertArrivingWithinTheWaitShowsWhileTheGameIsPaused) {
  PausedScene s(2.0);
  s.call();
  s.wait(1.9);
  EXPECT_FALSE(s.shown());
  s.wait(0.2);
  EXPECT_TRUE(s.shown());
}

struct Overlap {
  double load_delay;
  bool shown;
};

class InterstitialOverlap : public ::testing::TestWithParam<Overlap> {};

// The second call, 1.5 s after the first, cancels the first wait (which would end at 2.5 s)
// and waits on until 4 s.
TEST_P(InterstitialOverlap, ASecondCallWaitsFromItsOwnStart) {
  PausedScene s(GetParam().load_delay);
  s.call();
  s.wait(1.5);
  s.call();
  s.wait(GetParam().load_delay - 1.5 - 0.2);
  EXPECT_FALSE(s.shown());
  s.wait(0.4);
  EXPECT_EQ(s.shown(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Delays, InterstitialOverlap,
                         ::testing::Values(Overlap{3.5, true}, Overlap{4.5, false}));

TEST(Interstitial, RequestsKeepTheServicesPause) {
  PausedScene s(0, 0, 10);
  s.call();  // asks, and the network has nothing
  AdSettings filled = s.adverts().settings();
  filled.fill_rate = 1;
  s.adverts().configure(filled);
  s.wait(1);
  s.call();  // within the pause: no new request
  s.wait(3);
  EXPECT_FALSE(s.shown());
  s.wait(7);
  s.call();
  EXPECT_TRUE(s.shown());
}

TEST(Interstitial, ACallWithoutAServiceInTheSceneDoesNothing) {
  Session session;
  session.load_json(R"({"objects": [{"name": "t", "components": [{"class": "ReklamKontrol"}]}]})");
  session.frame();
  session.object("t")->get<InterstitialRequest>()->show();
  session.run(30);
  EXPECT_FALSE(session.scene().service<Adverts>().showing());
}

}  // namespace
}  // namespace kb
