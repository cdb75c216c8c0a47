#pragma once

#include "game/hazards/straight_shots.hpp"

namespace kb {

// A freeze shot: flies like a straight bullet; on the ball it caps the ball's horizontal
// speed for a while instead of knocking it out.
class ElectricGun : public StraightShot {
 private:
  GameObject* Ball = nullptr;

 public:
  void start() override;
  void on_collision_begin(GameObject& other) override;

  static void reflect(ClassBuilder<ElectricGun>& r) {
    r.field("speed", &ElectricGun::speed).method<&ElectricGun::Back>("Back");
  }

 private:
  void Freeze();
  void FreezeAmmo();
  void Back();
  void set_ball_speed_cap(float cap);
};

}  // namespace kb
