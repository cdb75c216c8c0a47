#pragma once

#include "platform/script/reflect.hpp"
#include "platform/script/script.hpp"

namespace kb {

// Lets a control or an animation event of the scene ask for an interstitial advert.
class ReklamKontrol : public Script {
 public:
  void TSR();

  static void reflect(ClassBuilder<ReklamKontrol>& r) { r.method<&ReklamKontrol::TSR>("TSR"); }
};

}  // namespace kb
