#include "game/progress/main_menu.hpp"

#include "game/outcome/scene_refs.hpp"
#include "game/progress/save_keys.hpp"
#include "platform/ads/interstitial.hpp"
#include "platform/physics/physics.hpp"
#include "platform/store/store.hpp"

namespace kb {

namespace {

constexpr int kIntroPending = 1;
constexpr int kIntroShown = 2;
constexpr float kLevelDelay = 2;  // entry and return steps, after their press
constexpr Vec3 kMenuCamera{0, 0, -10};
constexpr float kSeason2Gravity = 0.5f;
constexpr float kNormalGravity = 1;

constexpr int kInterstitialLevel = 5;  // its entry press shows an interstitial advert

std::string entry_step_name(int n) {
  return "Level" + std::to_string(n) + "manager";
}
std::string return_step_name(int n) {
  return "Level" + std::to_string(n) + "toMainMngr";
}

}  // namespace

void MainMenuScript::reflect(ClassBuilder<MainMenuScript>& r, const LevelPlan& plan) {
  r.field("anim", &MainMenuScript::anim)
      .field("anim2", &MainMenuScript::anim2)
      .field("firstAnim", &MainMenuScript::firstAnim)
      .field("loading", &MainMenuScript::loading)
      .field("a", &MainMenuScript::a)
      .field("BallAct", &MainMenuScript::BallAct);
  for (int n = 0; n <= plan.count; ++n)
    r.field("level" + std::to_string(n), &MainMenuScript::level, slot(n));
  r.field("cam", &MainMenuScript::cam);
  for (int n = 1; n <= plan.count; ++n)
    r.field("Level" + std::to_string(n) + "Vec", &MainMenuScript::LevelVec, slot(n));

  r.method<&MainMenuScript::play>("play")
      .method<&MainMenuScript::Playmanager>("Playmanager")
      .method<&MainMenuScript::PlayManager2>("PlayManager2")
      .method<&MainMenuScript::Levels2Menu>("Levels2Menu")
      .method<&MainMenuScript::Ball>("Ball")
      .method<&MainMenuScript::Ball2Menu>("Ball2Menu")
      .method<&MainMenuScript::ToSeason2>("ToSeason2")
      .method<&MainMenuScript::Season2toMain>("Season2toMain")
      .method<&MainMenuScript::MainMenuManager>("MainMenuManager");
  for (int n = 1; n <= plan.count; ++n) {
    const std::string press = "Level" + std::to_string(n);
    r.method(press, [n](MainMenuScript& s) { s.enter_press(n); })
        .method(entry_step_name(n), [n](MainMenuScript& s) { s.enter_step(n); })
        .method(press + "toMain", [n](MainMenuScript& s) { s.return_press(n); })
        .method(return_step_name(n), [n](MainMenuScript& s) { s.return_step(n); });
  }
}

void MainMenuScript::start() {
  a = scene().service<Store>().read_int(kFirstAnim, a);
}

// ---- Play and the first-run intro ----

void MainMenuScript::play() {
  if (a == kIntroPending) {
    set_active(firstAnim, true);
    invoke("Playmanager", 1);
    invoke("PlayManager2", 24);
  }
  if (a == kIntroShown) kb::play(anim, "PlayAnim");
}

void MainMenuScript::Playmanager() {
  set_active(level[0], false);
  set_active(loading, false);
  kb::play(anim, "FirstAnimCam");
  kb::play(anim2, "FirstAnim");
  a = kIntroShown;
  scene().service<Store>().write_int(kFirstAnim, kIntroShown);
}

void MainMenuScript::PlayManager2() {
  set_active(firstAnim, false);
  set_active(level[0], true);
  set_active(loading, true);
}

// ---- Screen to screen: the clips move the view ----

void MainMenuScript::Levels2Menu() {
  kb::play(anim, "Levels2Menu");
}
void MainMenuScript::Ball() {
  kb::play(anim, "BallAnim");
}
void MainMenuScript::Ball2Menu() {
  kb::play(anim, "Ball2Menu");
}
void MainMenuScript::ToSeason2() {
  kb::play(anim, "Season1to2");
}
void MainMenuScript::Season2toMain() {
  kb::play(anim, "Season2toMain");
}

// ---- Level entry and return ----

void MainMenuScript::enter_press(int n) {
  invoke(entry_step_name(n), kLevelDelay);
  if (n == kInterstitialLevel) InterstitialService::show(scene());
}

void MainMenuScript::enter_step(int n) {
  if (cam) cam->set_position(LevelVec[slot(n)]);
  set_active(level[0], false);
  // Entering straight from the previous level leaves only this one running.
  if (n > 1) set_active(level[slot(n - 1)], false);
  set_active(level[slot(n)], true);
  if (plan_.in_second_season(n)) set_ball_gravity(kSeason2Gravity);
}

void MainMenuScript::return_press(int n) {
  invoke(return_step_name(n), kLevelDelay);
  invoke("MainMenuManager", kLevelDelay);
  // With the ball out of play the level's controls go at once. Without a ball reference there
  // is no knocked-out ball to go by, and nothing is hidden.
  if (!BallAct || BallAct->active_in_scene()) return;
  canvas = scene().find_with_name("Canvas");
  set_active(canvas, false);
}

void MainMenuScript::return_step(int n) {
  set_active(level[0], true);
  set_active(level[slot(n)], false);
  if (plan_.in_second_season(n)) set_ball_gravity(kNormalGravity);
}

void MainMenuScript::MainMenuManager() {
  if (cam) cam->set_position(kMenuCamera);
}

void MainMenuScript::set_ball_gravity(float scale) {
  if (!BallAct) return;
  if (Body2D* body = BallAct->get<Body2D>()) body->set_gravity_scale(scale);
}

}  // namespace kb
