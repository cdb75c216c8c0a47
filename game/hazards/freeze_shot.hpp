// The freeze shot, which slows the ball for a while.
#pragma once

#include "game/hazards/straight_shots.hpp"

namespace kb {

// A freeze shot: flies like a straight bullet; on the ball it caps the ball's horizontal
// speed for a while instead of knocking it out (content: `ElectricGun`).
class FreezeShot : public StraightShot {
 private:
  GameObject* ball = nullptr;

 public:
  void start() override;
  void on_collision_begin(GameObject& other) override;

  static void reflect(ClassBuilder<FreezeShot>& r) {
    r.field("speed", &FreezeShot::speed).method<&FreezeShot::thaw_ball>("Back");
  }

 private:
  void freeze_ball();
  void thaw_ball();
  void set_ball_speed_cap(float cap);
};

}  // namespace kb
