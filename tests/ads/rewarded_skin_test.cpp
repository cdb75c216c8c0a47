/*
 * Runs four advert-unlocked skin scripts, one per row of a table, in a headless scene and checks
 * their label, lock, counter, notice and stored value. Screen builds the scene for one row and
 * reaches the script's counter and methods by name, so the same test body serves classes whose
 * members are named differently. Watching an advert moves the counter, but the lock and the stored
 * value follow only in the next frame, so a test has to run a frame between watch() and those
 * checks. The parameterised tests run for each row; the plain ones at the end pin down behaviour
 * of a single row.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/headless/session.hpp"
#include "game/ads/rewarded_skin_ads.hpp"
#include "platform/store/store.hpp"

namespace kb {
namespace {

// One skin as the scene and the store know it. labels: the start label, then the label after
// each shown advert; as many adverts as labels open the skin.
struct Member {
  // Class name the scene's JSON gives the script; it also becomes the suffix of the parameterised
  // test's name.
  const char* cls;
  const char* label_field;
  const char* lock_field;
  const char* counter_field;
  const char* show;
  const char* key;
  std::vector<std::string> labels;
  // Counter value that means open, which is also what gets stored. It is two above the number of
  // labels: the beach ball's counter starts at 1, its one advert makes it 2, and the next frame
  // makes it 3.
  int unlock_value;
  const char* unit;
};

// clang-format off
const Member kMembers[] = {
    {"BeachBallAds", "beachball", "beachBallLock", "BB", "BeachBallAd", "AdsData1",
     {"X1"}, 3, "test-rewarded-beach-ball"},
    {"ShieldBallAd", "shieldball", "shieldBallLock", "SB", "shieldBallAd", "AdsData2",
     {"3", "2", "1"}, 5, "test-rewarded-shield-ball"},
    {"WorldBallAd", "worldball", "worldBallLock", "WB", "worldBallAd", "AdsData3",
     {"X3", "X2", "X1"}, 5, "test-rewarded-world-ball"},
    {"BladeBallAds", "bladeball", "bladeBallLock", "LB", "bladeBallAd", "AdsData4",
     {"X5", "X4", "X3", "X2", "X1"}, 7, "test-rewarded-blade-ball"},
};
// clang-format on

// Adverts load at once and can be closed at once, unless a test says otherwise.
AdSettings instant_adverts() {
  AdSettings s;
  s.load_delay = 0;
  s.countdown = 0;
  return s;
}

// A ball-select screen with one member's script, its label, lock and no-advert notice.
class Screen {
 public:
  Screen(const Member& m, const std::map<std::string, int>& stored = {},
         AdSettings settings = instant_adverts())
      : member_(m) {
    // Settings and stored values go in before the scene is loaded, so that they are in place when
    // the script starts in the first frame.
    adverts().configure(std::move(settings));
    for (const auto& [key, value] : stored) store().write_int(key, value);
    auto doc = nlohmann::json::parse(R"({"objects": [
      {"id": "label", "name": "label", "components": [{"class": "TextLabel"}]},
      {"id": "lock", "name": "lock"},
      {"id": "noads", "name": "noads", "active": false}]})");
    const nlohmann::json script = {
        {"class", m.cls}, {m.label_field, "label"}, {m.lock_field, "lock"}, {"noads", "noads"}};
    doc["objects"].push_back({{"name", "script"}, {"components", nlohmann::json::array({script})}});
    session_.load_json(doc.dump());
    script_ = session_.object("script")->get<RewardedSkinAds>();
    label_ = session_.object("label")->get<TextLabel>();
  }

  Session& session() { return session_; }
  Adverts& adverts() { return session_.scene().service<Adverts>(); }
  Store& store() { return session_.scene().service<Store>(); }
  RewardedSkinAds& script() { return *script_; }
  const std::string& label() const { return label_->text; }
  bool locked() const { return session_.object("lock")->active_self(); }
  bool notice() const { return session_.object("noads")->active_self(); }
  int counter() {
    // The cast holds only while the registered field is an int, so a row must name an int field of
    // its own class.
    return *static_cast<int*>(info().field(member_.counter_field)->address(*script_));
  }
  void call(const std::string& method) { info().methods.at(method)(*script_); }
  // Presses the watch-advert button and, if an advert came up, closes it.
  void watch() {
    call(member_.show);
    if (adverts().showing()) {
      // Ties the advert to its row: a script that showed another skin's unit would fail here.
      EXPECT_EQ(adverts().network().overlay()->unit_id, member_.unit);
      EXPECT_TRUE(adverts().network().close());
    }
  }

 private:
  const ClassInfo& info() { return registry_of(session_.scene()).of(*script_); }

  // A reference, so the row must outlive the screen; both kMembers and the test's parameter do.
  const Member& member_;
  Session session_;
  RewardedSkinAds* script_ = nullptr;
  TextLabel* label_ = nullptr;
};

class RewardedSkinTest : public ::testing::TestWithParam<Member> {};

TEST_P(RewardedSkinTest, CountsDownAndOpensAfterItsAdvertsFromAFreshStore) {
  const Member& m = GetParam();
  Screen s(m);
  s.session().frame();
  EXPECT_EQ(s.label(), m.labels[0]);
  EXPECT_EQ(s.counter(), 1);
  const std::size_t needed = m.labels.size();
  for (std::size_t shown = 1; shown <= needed; ++shown) {
    // From the second round on, this holds only because closing the previous advert led to a new
    // one being loaded.
    ASSERT_TRUE(s.adverts().rewarded_video().is_loaded()) << "advert " << shown;
    s.watch();
    EXPECT_TRUE(s.locked()) << "opened before the frame update, advert " << shown;
    s.session().frame();
    // The last advert has no label of its own, so the index stops at the last one. For the shield
    // ball, adverts 1, 2 and 3 give "2", "1" and "1".
    EXPECT_EQ(s.label(), m.labels[std::min(shown, needed - 1)]) << "advert " << shown;
    EXPECT_EQ(s.locked(), shown < needed) << "advert " << shown;
  }
  EXPECT_EQ(s.counter(), m.unlock_value);
  EXPECT_EQ(s.store().read_int(m.key, 0), m.unlock_value);
  // The unlock value is the only thing written: no separate progress entry is left in the store.
  EXPECT_EQ(s.store().values().size(), 1u);
}

TEST_P(RewardedSkinTest, WithoutAReadyAdvertTheNoticeShowsForOneSecond) {
  const Member& m = GetParam();
  AdSettings never = instant_adverts();
  // With a fill rate of 0 no advert becomes ready, which is the case the notice is for.
  never.fill_rate = 0;
  Screen s(m, {}, never);
  s.session().frame();
  s.call(m.show);
  EXPECT_TRUE(s.notice());
  EXPECT_FALSE(s.adverts().showing());
  // The two runs bracket the notice's end: it is still up after 50 frames and gone by 65.
  s.session().run(50);
  EXPECT_TRUE(s.notice());
  s.session().run(15);
  EXPECT_FALSE(s.notice());
  EXPECT_EQ(s.counter(), 1);
  EXPECT_EQ(s.label(), m.labels[0]);
  EXPECT_TRUE(s.store().values().empty());
}

TEST_P(RewardedSkinTest, ARestartForgetsTheAdvertsShownBeforeIt) {
  const Member& m = GetParam();
  std::map<std::string, int> stored;
  {
    Screen first(m);
    first.session().frame();
    // Stops one advert short of the unlock. For the beach ball that is no advert at all, so its
    // row restarts from an untouched screen.
    for (std::size_t i = 1; i < m.labels.size(); ++i) first.watch();
    first.session().frame();
    stored = first.store().values();
  }
  Screen again(m, stored);
  again.session().frame();
  EXPECT_EQ(again.label(), m.labels[0]);
  EXPECT_EQ(again.counter(), 1);
  EXPECT_TRUE(again.locked());
}

TEST_P(RewardedSkinTest, AStoredUnlockOpensTheLockDuringStartAndKeepsTheStartLabel) {
  const Member& m = GetParam();
  Screen s(m, {{m.key, m.unlock_value}});
  // Runs the start step alone, without a frame update, to show that the lock is already open by
  // then.
  s.session().scene().start_pending();
  EXPECT_FALSE(s.locked());
  EXPECT_EQ(s.label(), m.labels[0]);
  s.session().frame();
  EXPECT_EQ(s.counter(), m.unlock_value);
}

// The class name serves as the test suffix because gtest needs suffixes that are unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Members, RewardedSkinTest, ::testing::ValuesIn(kMembers),
                         [](const auto& p) { return std::string(p.param.cls); });

TEST(RewardedSkin, OneBelowTheUnlockValueStoredOpensOnTheFirstFrame) {
  // The blade ball opens at 7. A stored 6 is what its counter holds just before the opening frame,
  // so one frame finishes the unlock without an advert.
  Screen s(kMembers[3], {{"AdsData4", 6}});
  s.session().frame();
  EXPECT_FALSE(s.locked());
  EXPECT_EQ(s.store().read_int("AdsData4", 0), 7);
}

TEST(RewardedSkin, AShownBeachBallAdvertAfterTheUnlockStoresItAgain) {
  Screen s(kMembers[0], {{"AdsData1", 3}});
  s.session().frame();
  // Clearing the stored value makes a second write visible; otherwise the 3 from the setup would
  // satisfy the last check.
  s.store().write_int("AdsData1", 0);
  s.watch();
  // The counter went from 3 to 2, so this advert sets it rather than adding one. The next frame
  // then takes it to 3 and stores it again.
  EXPECT_EQ(s.counter(), 2);
  s.session().frame();
  EXPECT_EQ(s.counter(), 3);
  EXPECT_EQ(s.store().read_int("AdsData1", 0), 3);
}

TEST(RewardedSkin, EachScriptIsRegisteredOnceOnTheAdClosedEventHoweverOftenItStarts) {
  Screen s(kMembers[2]);
  s.session().frame();
  s.script().start();
  s.script().start();
  // Built while the script exists: after the destroy below, script() would dereference a dangling
  // pointer, whereas the key only serves for a lookup.
  const AdHandlerKey key{&s.script(), "YeniReklamAl"};
  AdClosedEvent& closed = s.adverts().rewarded_video().ad_closed();
  EXPECT_EQ(closed.count(key), 1u);
  // A closed advert asks for the next one.
  s.watch();
  EXPECT_TRUE(s.adverts().rewarded_video().is_loaded());
  // A script that leaves the scene takes its handler with it.
  s.session().scene().destroy(*s.session().object("script"));
  s.session().frame();
  EXPECT_EQ(closed.count(key), 0u);
}

TEST(RewardedSkin, BallclickAsksForABeachBallAdvertOnlyWhenNoneIsLoaded) {
  AdSettings never = instant_adverts();
  never.fill_rate = 0;
  Screen s(kMembers[0], {}, never);
  s.session().frame();
  ASSERT_FALSE(s.adverts().rewarded_video().is_loaded());
  AdSettings always = instant_adverts();
  // Changing the settings loads nothing by itself here; the advert checked below comes from the
  // ballclick call.
  s.adverts().configure(always);
  s.call("ballclick");
  ASSERT_TRUE(s.adverts().rewarded_video().is_loaded());
  s.call("ballclick");
  s.watch();
  EXPECT_EQ(s.counter(), 2);
}

}  // namespace
}  // namespace kb
