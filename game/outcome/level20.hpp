// Level 20's finale: its chain of steps, its two cages and its retry.
#pragma once

#include <array>

#include "platform/animation/animation.hpp"
#include "platform/script/reflect.hpp"
#include "platform/script/script.hpp"

namespace kb {

// Level 20's finale: the ball rolling into the trap starts a chain of delayed steps that ends
// with the level-complete display and the season-2 lock removed (content: `Level20TuzakAnim`).
// Leaving the level resets what the chain showed and hid; steps still pending run afterwards
// as scheduled.
class FinaleSequence : public Script {
 public:
  AnimationPlayer* outcome_clips = nullptr;
  AnimationPlayer* cage_clips = nullptr;
  AnimationPlayer* power_explosion_clips = nullptr;
  AnimationPlayer* power_wave_clips = nullptr;
  GameObject* guns = nullptr;
  GameObject* power_gathering = nullptr;
  GameObject* power_explosion = nullptr;
  GameObject* walls = nullptr;
  GameObject* power_wave = nullptr;
  static constexpr std::size_t kGunCount = 6;
  std::array<GameObject*, kGunCount> gun{};  // the firing object of each turret
  GameObject* season2_lock = nullptr;

  void on_trigger_enter(Collider& other) override;
  void leave();

  static void reflect(ClassBuilder<FinaleSequence>& r);

 private:
  void show_guns();
  void gather_power();
  void explode_power();
  void send_power_wave();
  void complete();
  void reset();
};

// The first cage: its clip starts 1.5 s after the ball enters (content: `Level20anim1`).
class FirstCage : public Script {
 public:
  AnimationPlayer* clips = nullptr;

  void on_trigger_enter(Collider& other) override;

  static void reflect(ClassBuilder<FirstCage>& r) {
    r.field("anim1", &FirstCage::clips).method<&FirstCage::close>("Anim");
  }

 private:
  void close();
};

// The second cage: hides the on-screen controls at once, its clip starts 1.5 s later (content:
// `Level20anim2`).
class SecondCage : public Script {
 public:
  AnimationPlayer* clips = nullptr;
  GameObject* controls = nullptr;

  void on_trigger_enter(Collider& other) override;

  static void reflect(ClassBuilder<SecondCage>& r) {
    r.field("anim2", &SecondCage::clips)
        .field("canvas", &SecondCage::controls)
        .method<&SecondCage::close>("Anim");
  }

 private:
  void close();
};

// Level 20's own retry: the cage and the small wall go back to their start positions
// (content: `Level20Retry`).
class FinaleRetry : public Script {
 public:
  GameObject* cage = nullptr;
  GameObject* guns = nullptr;
  GameObject* small_wall = nullptr;

  void retry();

  static void reflect(ClassBuilder<FinaleRetry>& r) {
    r.field("kafes", &FinaleRetry::cage)
        .field("silahlar", &FinaleRetry::guns)
        .field("miniduvar", &FinaleRetry::small_wall)
        .method<&FinaleRetry::retry>("retry")
        .method<&FinaleRetry::reset>("control");
  }

 private:
  void reset();
};

}  // namespace kb
