/*
 * Passes the script's own scene to the interstitial service.
 */
#include "game/ads/interstitial_request.hpp"

#include "platform/ads/interstitial.hpp"

namespace kb {

void InterstitialRequest::show() {
  InterstitialService::show(scene());
}

}  // namespace kb
