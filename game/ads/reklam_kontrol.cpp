/*
 * Hands the script's scene on to the interstitial service.
 */
#include "game/ads/reklam_kontrol.hpp"

#include "platform/ads/interstitial.hpp"

namespace kb {

void ReklamKontrol::TSR() {
  InterstitialService::show(scene());
}

}  // namespace kb
