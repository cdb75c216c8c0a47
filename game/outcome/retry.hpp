// A level's failure and its try-again.
#pragma once

#include <vector>

#include "platform/animation/animation.hpp"
#include "platform/script/reflect.hpp"
#include "platform/script/script.hpp"

namespace kb {

// A level's failure and retry: notices the knocked-out ball once, switches the level's firing
// objects off, and on try-again puts the ball back at the retry position with the level's
// firing objects and turrets on again (content: `Retry`).
class LevelRetry : public Script {
 public:
  AnimationPlayer* anim = nullptr;
  GameObject* ball = nullptr;
  GameObject* controls = nullptr;    // the level's "Canvas"
  std::vector<GameObject*> bullets;  // the turrets' firing objects, in the order of `guns`
  std::vector<GameObject*> guns;     // the level's turrets

 private:
  bool watching = true;  // false from a failure until its retry ran

 public:
  int start_x = 0;
  int start_y = 0;
  int start_z = 0;
  GameObject* failed_display = nullptr;

  void update() override;
  void dismiss_failure();
  void try_again();

  static void reflect(ClassBuilder<LevelRetry>& r) {
    r.field("anim", &LevelRetry::anim)
        .field("ball", &LevelRetry::ball)
        .field("canvas", &LevelRetry::controls)
        .field("bullets", &LevelRetry::bullets)
        .field("guns", &LevelRetry::guns)
        .field("x", &LevelRetry::start_x)
        .field("y", &LevelRetry::start_y)
        .field("z", &LevelRetry::start_z)
        .field("failed", &LevelRetry::failed_display)
        .method<&LevelRetry::dismiss_failure>("failedanimup")
        .method<&LevelRetry::try_again>("tryagain")
        .method<&LevelRetry::show_controls>("canvascontrol")
        .method<&LevelRetry::show_controls>("canvascontrol2")
        .method<&LevelRetry::restart>("controlmanager");
  }

 private:
  void show_controls();
  void restart();
};

}  // namespace kb
