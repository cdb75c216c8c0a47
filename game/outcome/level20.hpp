#pragma once

#include <array>

#include "platform/animation/animation.hpp"
#include "platform/script/reflect.hpp"
#include "platform/script/script.hpp"

namespace kb {

// Level 20's finale: the ball rolling into the trap starts a chain of delayed steps that ends
// with the level-complete display and the season-2 lock removed. Leaving the level resets what
// the chain showed and hid; steps still pending run afterwards as scheduled.
class Level20TuzakAnim : public Script {
 public:
  AnimationPlayer* Lc = nullptr;
  AnimationPlayer* anim3 = nullptr;
  AnimationPlayer* gucanim = nullptr;
  AnimationPlayer* wpanim = nullptr;
  GameObject* guns = nullptr;
  GameObject* guctoplama = nullptr;
  GameObject* gucpatlama = nullptr;
  GameObject* Walls = nullptr;
  GameObject* wp = nullptr;
  static constexpr std::size_t kGunCount = 6;
  std::array<GameObject*, kGunCount> gun{};  // gun1 ... gun6
  GameObject* Season2Lock = nullptr;

  void on_trigger_enter(Collider& other) override;
  void level20tomain();

  static void reflect(ClassBuilder<Level20TuzakAnim>& r);

 private:
  void Anim();
  void patlama();
  void patlama2();
  void patlama3();
  void patlama4();
  void control();
};

// The first cage: its clip starts 1.5 s after the ball enters.
class Level20anim1 : public Script {
 public:
  AnimationPlayer* anim1 = nullptr;

  void on_trigger_enter(Collider& other) override;

  static void reflect(ClassBuilder<Level20anim1>& r) {
    r.field("anim1", &Level20anim1::anim1).method<&Level20anim1::Anim>("Anim");
  }

 private:
  void Anim();
};

// The second cage: hides the on-screen controls at once, its clip starts 1.5 s later.
class Level20anim2 : public Script {
 public:
  AnimationPlayer* anim2 = nullptr;
  GameObject* canvas = nullptr;

  void on_trigger_enter(Collider& other) override;

  static void reflect(ClassBuilder<Level20anim2>& r) {
    r.field("anim2", &Level20anim2::anim2)
        .field("canvas", &Level20anim2::canvas)
        .method<&Level20anim2::Anim>("Anim");
  }

 private:
  void Anim();
};

// Level 20's own retry: the cage and the small wall go back to their start positions.
class Level20Retry : public Script {
 public:
  GameObject* kafes = nullptr;
  GameObject* silahlar = nullptr;
  GameObject* miniduvar = nullptr;

  void retry();

  static void reflect(ClassBuilder<Level20Retry>& r) {
    r.field("kafes", &Level20Retry::kafes)
        .field("silahlar", &Level20Retry::silahlar)
        .field("miniduvar", &Level20Retry::miniduvar)
        .method<&Level20Retry::retry>("retry")
        .method<&Level20Retry::control>("control");
  }

 private:
  void control();
};

}  // namespace kb
