// The interstitial advert service.
#pragma once

#include <optional>

#include "platform/ads/ads.hpp"
#include "platform/scene/scene.hpp"

namespace kb {

// The interstitial advert service: one component object in the scene, reached through
// InterstitialService::show(scene). It loads its interstitials from the local network with the
// interstitial unit of the settings, leaving the settings' pause between two requests.
class InterstitialService : public Component {
 public:
  // How long a call waits, in real time, for an advert to arrive.
  static constexpr double kWaitSeconds = 2.5;

  // Shows an interstitial now, or as soon as one loads within the wait; the call returns at
  // once. Without a service object in the scene nothing happens.
  static void show(Scene& scene);

  // Once a frame, paused or not: shows the awaited advert if it has arrived in time.
  void check_wait();
  bool waiting() const { return wait_started_.has_value(); }

  void on_attach() override;
  void on_detach() override;

 private:
  void begin_show();
  double now() const { return scene().time().real; }

  Adverts* adverts_ = nullptr;
  AdSlot slot_;
  std::optional<double> wait_started_;
  std::optional<double> last_request_;
};

}  // namespace kb
