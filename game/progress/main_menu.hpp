// The main menu: the intro, the menu's screens, each level's entry and return.
#pragma once

#include <string>

#include "game/progress/levels.hpp"
#include "platform/animation/animation.hpp"
#include "platform/script/reflect.hpp"
#include "platform/script/script.hpp"

namespace kb {

// The menu: the first-run intro on the very first press of play, the clips that move the view
// between the menu's screens, and the entry to and return from each level of the content's
// plan (content: `MainMenuScript`). Presses that change which objects are shown do so through
// delayed steps.
class MainMenu : public Script {
 public:
  explicit MainMenu(const LevelPlan& plan = {})
      : levels(per_level<GameObject*>(plan)), level_camera(per_level<Vec3>(plan)), plan_(plan) {}

  AnimationPlayer* view_clips = nullptr;
  AnimationPlayer* intro_clips = nullptr;
  GameObject* intro = nullptr;
  GameObject* loading_screen = nullptr;
  int intro_state = 1;  // 1: intro not yet shown, 2: shown
  GameObject* ball = nullptr;
  PerLevel<GameObject*> levels;  // 0: the menu's own content, then levels 1 ... N
  Transform* camera = nullptr;
  PerLevel<Vec3> level_camera;  // the camera's place in each level

 private:
  GameObject* hidden_controls = nullptr;  // the "Canvas" the latest return hid
  LevelPlan plan_;

 public:
  void start() override;
  void play();
  void levels_to_menu();
  void to_ball_select();
  void ball_select_to_menu();
  void to_season2();
  void season2_to_menu();

  static void reflect(ClassBuilder<MainMenu>& r, const LevelPlan& plan);

 private:
  void start_intro();
  void end_intro();
  void reset_camera();

  // The four operations of level n: Level<n>, Level<n>manager, Level<n>toMain and
  // Level<n>toMainMngr.
  void enter_press(int n);
  void enter_step(int n);
  void return_press(int n);
  void return_step(int n);
  void set_ball_gravity(float scale);
};

}  // namespace kb
