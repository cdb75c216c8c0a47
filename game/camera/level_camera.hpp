#pragma once

#include "platform/script/reflect.hpp"
#include "platform/script/script.hpp"

namespace kb {

// Follows the ball along x only; the camera keeps the height and depth the level gave it.
// Runs after every frame update, so it sees the ball where it ended up.
class CamFallow : public Script {
 public:
  Transform* ball = nullptr;
  Transform* cam = nullptr;
  // Fraction of the remaining distance covered per frame.
  float speed = 0.02f;
  Transform* tryagain = nullptr;
  Transform* levelcomp = nullptr;

  void late_update() override;

  static void reflect(ClassBuilder<CamFallow>& r) {
    r.field("ball", &CamFallow::ball)
        .field("cam", &CamFallow::cam)
        .field("speed", &CamFallow::speed)
        .field("tryagain", &CamFallow::tryagain)
        .field("levelcomp", &CamFallow::levelcomp);
  }
};

// Chases a follow point that it places itself: at a fixed height left of the level's climb,
// above the ball right of it, and pulled to a resting height while the ball is knocked out.
class CamFallow2 : public Script {
 public:
  GameObject* ball2 = nullptr;
  Transform* CamFlw = nullptr;
  Transform* ball = nullptr;
  Transform* cam = nullptr;
  float speed = 0.02f;
  Transform* tryagain = nullptr;
  Transform* levelcomp = nullptr;

  void late_update() override;

  static void reflect(ClassBuilder<CamFallow2>& r) {
    r.field("ball2", &CamFallow2::ball2)
        .field("CamFlw", &CamFallow2::CamFlw)
        .field("ball", &CamFallow2::ball)
        .field("cam", &CamFallow2::cam)
        .field("speed", &CamFallow2::speed)
        .field("tryagain", &CamFallow2::tryagain)
        .field("levelcomp", &CamFallow2::levelcomp);
  }

 private:
  void place_follow_point(bool ball_out);
};

}  // namespace kb
