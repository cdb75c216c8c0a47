// game/ads: the scripts that ask for adverts: rewarded ones that open skins, interstitials.
#pragma once

#include <span>

#include "platform/ads/ads.hpp"
#include "platform/script/reflect.hpp"
#include "platform/script/script.hpp"
#include "platform/ui/ui.hpp"

namespace kb {

// The text a skin's label shows once its counter has reached a value.
struct CounterLabel {
  int counter;
  const char* text;
};

// One skin opened by rewarded adverts: the names the scene knows it by and its rules.
struct RewardedSkin {
  const char* label_field;
  const char* lock_field;
  const char* counter_field;
  const char* show_method;
  const char* key;
  const char* start_label;
  std::span<const CounterLabel> labels;
  int unlocking_counter;   // the frame update that sees it opens the skin
  int unlock_value;        // what is stored once the skin is open
  bool show_sets_counter;  // a shown advert sets the counter to the unlocking value (beach ball)
  const char* unit_setting;
};

extern const RewardedSkin kBeachBallSkin;
extern const RewardedSkin kShieldBallSkin;
extern const RewardedSkin kWorldBallSkin;
extern const RewardedSkin kBladeBallSkin;

// The family of scripts that count rewarded adverts shown for a skin, show how many are still
// needed, and open and store the skin when the count is reached. The counter starts at 1.
class RewardedSkinAds : public Script {
 public:
  TextLabel* label = nullptr;
  GameObject* no_advert_notice = nullptr;
  GameObject* lock = nullptr;
  int counter = 1;

  explicit RewardedSkinAds(const RewardedSkin& skin) : skin_(&skin) {}

  void start() override;
  void update() override;
  void on_detach() override;

  // The skin's watch-advert button: shows the loaded advert and counts it, or tells the player
  // for a second that none is ready.
  void show_advert();
  // Loads a new rewarded advert of this skin's unit; at start and after every closed advert.
  void load_advert(RewardedVideo& sender);

 protected:
  Adverts* adverts() const;

  template <class T>
  static ClassBuilder<T>& reflect_family(ClassBuilder<T>& r, const RewardedSkin& skin) {
    return r.template field<TextLabel>(skin.label_field, &T::label)
        .field("noads", &T::no_advert_notice)
        .field(skin.lock_field, &T::lock)
        .field(skin.counter_field, &T::counter)
        .template method<&T::show_advert>(skin.show_method)
        .template method<&T::hide_no_advert_notice>("NoAds");
  }

 private:
  void hide_no_advert_notice();
  void set_label(const char* text);
  AdHandlerKey handler_key() const { return {this, "YeniReklamAl"}; }

  const RewardedSkin* skin_;
};

// The beach ball's adverts (content: `BeachBallAds`).
class BeachBallAdverts : public RewardedSkinAds {
 public:
  BeachBallAdverts() : RewardedSkinAds(kBeachBallSkin) {}
  // Asks for a beach-ball advert when none is loaded.
  void request_advert();

  static void reflect(ClassBuilder<BeachBallAdverts>& r) {
    reflect_family(r, kBeachBallSkin).method<&BeachBallAdverts::request_advert>("ballclick");
  }
};

// The shield ball's adverts (content: `ShieldBallAd`).
class ShieldBallAdverts : public RewardedSkinAds {
 public:
  ShieldBallAdverts() : RewardedSkinAds(kShieldBallSkin) {}
  static void reflect(ClassBuilder<ShieldBallAdverts>& r) { reflect_family(r, kShieldBallSkin); }
};

// The world ball's adverts (content: `WorldBallAd`).
class WorldBallAdverts : public RewardedSkinAds {
 public:
  WorldBallAdverts() : RewardedSkinAds(kWorldBallSkin) {}
  static void reflect(ClassBuilder<WorldBallAdverts>& r) { reflect_family(r, kWorldBallSkin); }
};

// The blade ball's adverts (content: `BladeBallAds`).
class BladeBallAdverts : public RewardedSkinAds {
 public:
  BladeBallAdverts() : RewardedSkinAds(kBladeBallSkin) {}
  static void reflect(ClassBuilder<BladeBallAdverts>& r) { reflect_family(r, kBladeBallSkin); }
};

}  // namespace kb
