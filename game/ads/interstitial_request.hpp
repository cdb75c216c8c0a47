// The script by which the scene asks for an interstitial advert.
#pragma once

#include "platform/script/reflect.hpp"
#include "platform/script/script.hpp"

namespace kb {

// Lets a control or an animation event of the scene ask for an interstitial advert (content:
// `ReklamKontrol`).
class InterstitialRequest : public Script {
 public:
  void show();

  static void reflect(ClassBuilder<InterstitialRequest>& r) {
    r.method<&InterstitialRequest::show>("TSR");
  }
};

}  // namespace kb
