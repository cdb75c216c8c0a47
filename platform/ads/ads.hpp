// platform/ads: rewarded video, interstitials, the local advert network and its settings.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ads/network.hpp"
#include "platform/ads/settings.hpp"
#include "platform/scene/scene.hpp"

namespace kb {

class InterstitialService;
class RewardedVideo;

using AdHandler = std::function<void(RewardedVideo& sender)>;

// Tells one handler from another: the object that registered it and the name of its method,
// so that a script can take its own handler off again.
struct AdHandlerKey {
  const void* owner = nullptr;
  std::string method;
  bool operator==(const AdHandlerKey&) const = default;
};

// The ad-closed event. Adding the same key twice registers it twice; removing takes off the
// latest registration of that key, and a key never added is no error.
class AdClosedEvent {
 public:
  void add(AdHandlerKey key, AdHandler handler);
  void remove(const AdHandlerKey& key);
  // Calls the handlers in the order they were added; handlers may add and remove handlers.
  void raise(RewardedVideo& sender) const;
  std::size_t count(const AdHandlerKey& key) const;

 private:
  std::vector<std::pair<AdHandlerKey, AdHandler>> handlers_;
};

// The one rewarded video object of the game, shared by every script that shows rewarded
// adverts. It holds one advert at a time, whoever asked for it.
class RewardedVideo {
 public:
  explicit RewardedVideo(AdNetwork& network) : network_(network) {}

  // Starts loading; the caller does not wait. Ignored while an advert is loaded or loading.
  void load(const std::string& unit_id);
  bool is_loaded() const;
  // Puts the loaded advert on screen and returns at once; nothing happens without one.
  void show();
  // Raised when the player closes a rewarded advert.
  AdClosedEvent& ad_closed() { return ad_closed_; }

 private:
  AdNetwork& network_;
  AdSlot slot_;
  AdClosedEvent ad_closed_;
};

// The advertising service of the scene: settings, the local network, the rewarded video object
// and the interstitial service object of the scene, if there is one. Its real-time hook lets
// the interstitial service wait for an advert while the game is paused.
class Adverts : public System {
 public:
  explicit Adverts(const Time& clock, AdSettings settings = {});

  const AdSettings& settings() const { return settings_; }
  // New settings; the network's generator starts again from their seed.
  void configure(AdSettings settings);

  // Called with the application id before the first request; repeated calls are harmless.
  void initialize(const std::string& application_id) { network_.initialize(application_id); }
  AdNetwork& network() { return network_; }
  // True while an advert is on screen: the front end pauses the game and mutes it meanwhile.
  bool showing() const { return network_.showing(); }
  RewardedVideo& rewarded_video() { return rewarded_video_; }

  // The interstitial service object of the scene, or null. A second one stays idle.
  InterstitialService* interstitial() const { return interstitial_; }
  void attach(InterstitialService& service);
  void detach(InterstitialService& service);

  void real_frame(float frame_time) override;

 private:
  AdSettings settings_;
  AdNetwork network_;
  RewardedVideo rewarded_video_;
  InterstitialService* interstitial_ = nullptr;
};

}  // namespace kb
