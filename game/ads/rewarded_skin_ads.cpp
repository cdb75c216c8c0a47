#include "game/ads/rewarded_skin_ads.hpp"

#include <climits>

#include "game/progress/save_keys.hpp"
#include "platform/store/store.hpp"

namespace kb {

namespace {

constexpr CounterLabel kShieldLabels[] = {{2, "2"}, {3, "1"}};
constexpr CounterLabel kWorldLabels[] = {{2, "X2"}, {3, "X1"}};
constexpr CounterLabel kBladeLabels[] = {{2, "X4"}, {3, "X3"}, {4, "X2"}, {5, "X1"}};

}  // namespace

// clang-format off
// The scene's names (label, lock, counter, show operation), then the key, the start label, the
// labels by counter, the unlocking counter, the unlock value, whether a shown advert sets the
// counter to the unlocking one, and the unit setting.
const RewardedSkin kBeachBallSkin{"beachball", "beachBallLock", "BB", "BeachBallAd",
    kAdsData1, "X1", {},            2, 3, true,  "beach_ball"};
const RewardedSkin kShieldBallSkin{"shieldball", "shieldBallLock", "SB", "shieldBallAd",
    kAdsData2, "3",  kShieldLabels, 4, 5, false, "shield_ball"};
const RewardedSkin kWorldBallSkin{"worldball", "worldBallLock", "WB", "worldBallAd",
    kAdsData3, "X3", kWorldLabels,  4, 5, false, "world_ball"};
const RewardedSkin kBladeBallSkin{"bladeball", "bladeBallLock", "LB", "bladeBallAd",
    kAdsData4, "X5", kBladeLabels,  6, 7, false, "blade_ball"};
// clang-format on

Adverts* RewardedSkinAds::adverts() const {
  return scene().find_service<Adverts>();
}

void RewardedSkinAds::start() {
  Adverts* ads = adverts();
  if (ads) {
    ads->initialize(ads->settings().application_id);
    load_advert(ads->rewarded_video());
    // Off and on again, so that a script that starts again is still registered only once.
    AdClosedEvent& closed = ads->rewarded_video().ad_closed();
    closed.remove(handler_key());
    closed.add(handler_key(), [this](RewardedVideo& sender) { load_advert(sender); });
  }
  set_label(skin_->start_label);
  if (const Store* store = scene().find_service<Store>())
    counter = store->read_int(skin_->key, counter);
  if (counter == skin_->unlock_value && lock) lock->set_active(false);
}

void RewardedSkinAds::update() {
  for (const CounterLabel& l : skin_->labels)
    if (counter == l.counter) set_label(l.text);
  if (counter != skin_->unlocking_counter) return;
  if (lock) lock->set_active(false);
  counter = skin_->unlock_value;
  if (Store* store = scene().find_service<Store>()) store->write_int(skin_->key, counter);
}

void RewardedSkinAds::on_detach() {
  if (Adverts* ads = adverts()) ads->rewarded_video().ad_closed().remove(handler_key());
}

void RewardedSkinAds::show_advert() {
  Adverts* ads = adverts();
  if (!ads || !ads->rewarded_video().is_loaded()) {
    if (no_advert_notice) no_advert_notice->set_active(true);
    invoke("NoAds", 1);
    return;
  }
  ads->rewarded_video().show();
  if (skin_->show_sets_counter)
    counter = skin_->unlocking_counter;
  else if (counter < INT_MAX)  // a stored value at the top of the range stays there
    ++counter;
}

void RewardedSkinAds::load_advert(RewardedVideo& sender) {
  if (Adverts* ads = adverts()) sender.load(ads->settings().rewarded_unit(skin_->unit_setting));
}

void RewardedSkinAds::hide_no_advert_notice() {
  if (no_advert_notice) no_advert_notice->set_active(false);
}

void RewardedSkinAds::set_label(const char* text) {
  if (label) label->text = text;
}

void BeachBallAdverts::request_advert() {
  Adverts* ads = adverts();
  if (ads && !ads->rewarded_video().is_loaded()) load_advert(ads->rewarded_video());
}

}  // namespace kb
