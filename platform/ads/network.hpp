// The local advert network: loads that fill or fail, adverts with a countdown.
#pragma once

#include <functional>
#include <optional>
#include <random>
#include <string>

#include "platform/ads/settings.hpp"
#include "platform/scene/scene.hpp"

namespace kb {

enum class AdKind { Rewarded, Interstitial };

// Holds at most one advert: empty, waiting for the network, or loaded and ready to show.
class AdSlot {
 public:
  bool loaded(double now) const { return pending_ && pending_->fills && now >= pending_->ready_at; }
  bool loading(double now) const { return pending_ && now < pending_->ready_at; }
  const std::string& unit_id() const;

 private:
  friend class AdNetwork;
  struct Pending {
    std::string unit_id;
    double ready_at = 0;
    bool fills = false;
  };
  std::optional<Pending> pending_;
};

// The full-screen advert that the front end draws while it is up.
struct AdOverlay {
  AdKind kind = AdKind::Rewarded;
  std::string unit_id;
  double closable_at = 0;  // real time at which the countdown has run out
};

// The local advert network: answers requests after the settings' delay with their fill rate,
// and puts a shown advert on screen until the player closes it. Its clock is the real time,
// which goes on while the game is paused. The same settings and requests give the same
// answers: fills are drawn from the seeded generator, and fill rates of 0 and 1 draw nothing.
class AdNetwork {
 public:
  AdNetwork(const Time& clock, const AdSettings& settings);

  double now() const { return clock_.real; }
  // Starts the generator again from the settings' seed.
  void reseed();

  // Requests are answered only once the game has initialised with an application id; later
  // calls change nothing.
  void initialize(const std::string& application_id);
  const std::string& application_id() const { return application_id_; }

  // Starts loading an advert of the unit into the slot, unless it holds or awaits one already.
  void request(AdSlot& slot, const std::string& unit_id);
  // Puts the slot's loaded advert on screen and empties the slot; on_closed runs when the
  // player closes it. Refused (false) while the slot has nothing loaded or another advert is up.
  bool present(AdSlot& slot, AdKind kind, std::function<void()> on_closed);

  bool showing() const { return overlay_.has_value(); }
  const AdOverlay* overlay() const { return overlay_ ? &*overlay_ : nullptr; }
  // The countdown of the advert on screen; 0 when it can be closed or none is up.
  double seconds_left() const;
  // The close button of the advert on screen: false while the countdown runs or none is up.
  bool close();

 private:
  bool draw_fill();

  const Time& clock_;
  const AdSettings& settings_;
  std::mt19937 generator_;
  std::string application_id_;
  std::optional<AdOverlay> overlay_;
  std::function<void()> on_closed_;
};

}  // namespace kb
