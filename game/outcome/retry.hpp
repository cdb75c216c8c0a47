#pragma once

#include <vector>

#include "platform/animation/animation.hpp"
#include "platform/script/reflect.hpp"
#include "platform/script/script.hpp"

namespace kb {

// A level's failure and retry: notices the knocked-out ball once, switches the level's firing
// objects off, and on try-again puts the ball back at the retry position with the level's
// firing objects and turrets on again.
class Retry : public Script {
 public:
  AnimationPlayer* anim = nullptr;
  GameObject* ball = nullptr;
  GameObject* canvas = nullptr;
  std::vector<GameObject*> bullets;
  std::vector<GameObject*> guns;

 private:
  bool control = true;  // watching for a failure; false from a failure until its retry ran

 public:
  int x = 0;
  int y = 0;
  int z = 0;
  GameObject* failed = nullptr;

  void update() override;
  void failedanimup();
  void tryagain();

  static void reflect(ClassBuilder<Retry>& r) {
    r.field("anim", &Retry::anim)
        .field("ball", &Retry::ball)
        .field("canvas", &Retry::canvas)
        .field("bullets", &Retry::bullets)
        .field("guns", &Retry::guns)
        .field("x", &Retry::x)
        .field("y", &Retry::y)
        .field("z", &Retry::z)
        .field("failed", &Retry::failed)
        .method<&Retry::failedanimup>("failedanimup")
        .method<&Retry::tryagain>("tryagain")
        .method<&Retry::canvascontrol>("canvascontrol")
        .method<&Retry::canvascontrol2>("canvascontrol2")
        .method<&Retry::controlmanager>("controlmanager");
  }

 private:
  void canvascontrol();
  void canvascontrol2();
  void controlmanager();
};

}  // namespace kb
