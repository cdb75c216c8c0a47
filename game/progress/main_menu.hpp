#pragma once

#include <string>

#include "game/progress/levels.hpp"
#include "platform/animation/animation.hpp"
#include "platform/script/reflect.hpp"
#include "platform/script/script.hpp"

namespace kb {

// The menu: the first-run intro on the very first press of play, the clips that move the view
// between the menu's screens, and the entry to and return from each level of the content's
// plan. Presses that change which objects are shown do so through delayed steps.
class MainMenuScript : public Script {
 public:
  explicit MainMenuScript(const LevelPlan& plan = {})
      : level(per_level<GameObject*>(plan)), LevelVec(per_level<Vec3>(plan)), plan_(plan) {}

  AnimationPlayer* anim = nullptr;
  AnimationPlayer* anim2 = nullptr;
  GameObject* firstAnim = nullptr;
  GameObject* loading = nullptr;
  int a = 1;  // 1: intro not yet shown, 2: shown
  GameObject* BallAct = nullptr;
  PerLevel<GameObject*> level;  // level0 (the menu content), level1 ... levelN
  Transform* cam = nullptr;
  PerLevel<Vec3> LevelVec;  // Level1Vec ... LevelNVec: the camera's place in each level

 private:
  GameObject* canvas = nullptr;  // the "Canvas" the latest return hid
  LevelPlan plan_;

 public:
  void start() override;
  void play();
  void Levels2Menu();
  void Ball();
  void Ball2Menu();
  void ToSeason2();
  void Season2toMain();

  static void reflect(ClassBuilder<MainMenuScript>& r, const LevelPlan& plan);

 private:
  void Playmanager();
  void PlayManager2();
  void MainMenuManager();

  // The four operations of level n: Level<n>, Level<n>manager, Level<n>toMain and
  // Level<n>toMainMngr.
  void enter_press(int n);
  void enter_step(int n);
  void return_press(int n);
  void return_step(int n);
  void set_ball_gravity(float scale);
};

}  // namespace kb
