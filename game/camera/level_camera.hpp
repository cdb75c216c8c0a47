// game/camera: the cameras that follow the ball, and objects that follow or face others.
#pragma once

#include "platform/script/reflect.hpp"
#include "platform/script/script.hpp"

namespace kb {

// Follows the ball along x only; the camera keeps the height and depth the level gave it
// (content: `CamFallow`). Runs after every frame update, so it sees the ball where it ended up.
class BallCamera : public Script {
 public:
  Transform* ball = nullptr;
  Transform* camera = nullptr;
  // Fraction of the remaining distance covered per frame.
  float smoothing = 0.02f;
  Transform* try_again_display = nullptr;
  Transform* complete_display = nullptr;

  void late_update() override;

  static void reflect(ClassBuilder<BallCamera>& r) {
    r.field("ball", &BallCamera::ball)
        .field("cam", &BallCamera::camera)
        .field("speed", &BallCamera::smoothing)
        .field("tryagain", &BallCamera::try_again_display)
        .field("levelcomp", &BallCamera::complete_display);
  }
};

// Chases a follow point that it places itself: at a fixed height left of the level's climb,
// above the ball right of it, and pulled to a resting height while the ball is knocked out
// (content: `CamFallow2`).
class ClimbCamera : public Script {
 public:
  GameObject* ball_object = nullptr;  // knocked out when inactive
  Transform* follow_point = nullptr;
  Transform* ball = nullptr;
  Transform* camera = nullptr;
  float smoothing = 0.02f;
  Transform* try_again_display = nullptr;
  Transform* complete_display = nullptr;

  void late_update() override;

  static void reflect(ClassBuilder<ClimbCamera>& r) {
    r.field("ball2", &ClimbCamera::ball_object)
        .field("CamFlw", &ClimbCamera::follow_point)
        .field("ball", &ClimbCamera::ball)
        .field("cam", &ClimbCamera::camera)
        .field("speed", &ClimbCamera::smoothing)
        .field("tryagain", &ClimbCamera::try_again_display)
        .field("levelcomp", &ClimbCamera::complete_display);
  }

 private:
  void place_follow_point(bool ball_out);
};

}  // namespace kb
