/*
 * Drives the menu through named operations: a press either plays a clip that moves the view or
 * schedules a later step by its registered name, and the steps switch objects, move the camera and
 * set the ball's gravity. The names built for scheduling must therefore match the ones registered
 * in reflect. The state of the first-run intro is read from the store at start and decides what a
 * press of play does.
 */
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

void MainMenu::reflect(ClassBuilder<MainMenu>& r, const LevelPlan& plan) {
  r.field("anim", &MainMenu::view_clips)
      .field("anim2", &MainMenu::intro_clips)
      .field("firstAnim", &MainMenu::intro)
      .field("loading", &MainMenu::loading_screen)
      .field("a", &MainMenu::intro_state)
      .field("BallAct", &MainMenu::ball);
  // Slot 0 holds the menu's own content, so level0 is registered as well, while the camera places
  // below begin at level 1.
  for (int n = 0; n <= plan.count; ++n)
    r.field("level" + std::to_string(n), &MainMenu::levels, slot(n));
  r.field("cam", &MainMenu::camera);
  for (int n = 1; n <= plan.count; ++n)
    r.field("Level" + std::to_string(n) + "Vec", &MainMenu::level_camera, slot(n));

  r.method<&MainMenu::play>("play")
      .method<&MainMenu::start_intro>("Playmanager")
      .method<&MainMenu::end_intro>("PlayManager2")
      .method<&MainMenu::levels_to_menu>("Levels2Menu")
      .method<&MainMenu::to_ball_select>("Ball")
      .method<&MainMenu::ball_select_to_menu>("Ball2Menu")
      .method<&MainMenu::to_season2>("ToSeason2")
      .method<&MainMenu::season2_to_menu>("Season2toMain")
      .method<&MainMenu::reset_camera>("MainMenuManager");
  for (int n = 1; n <= plan.count; ++n) {
    const std::string press = "Level" + std::to_string(n);
    // Each name is bound to a shared handler with n as its argument: level 3 gets Level3,
    // Level3manager, Level3toMain and Level3toMainMngr.
    r.method(
         press, [](MainMenu& s, int level) { s.enter_press(level); }, n)
        .method(
            entry_step_name(n), [](MainMenu& s, int level) { s.enter_step(level); }, n)
        .method(
            press + "toMain", [](MainMenu& s, int level) { s.return_press(level); }, n)
        .method(
            return_step_name(n), [](MainMenu& s, int level) { s.return_step(level); }, n);
  }
}

void MainMenu::start() {
  // The value the field already holds serves as the fallback when nothing is stored, so a first
  // run keeps the 1 from the class or whatever the scene set.
  intro_state = scene().service<Store>().read_int(kFirstAnim, intro_state);
}

// ---- Play and the first-run intro ----

void MainMenu::play() {
  if (intro_state == kIntroPending) {
    set_active(intro, true);
    invoke("Playmanager", 1);
    // Both delays count from this press, so the intro has 23 seconds between its two steps.
    invoke("PlayManager2", 24);
  }
  // A pending intro does not reach this clip in the same press, because the state changes only in
  // the delayed step. The kb qualifier is needed since the member play hides the free function.
  if (intro_state == kIntroShown) kb::play(view_clips, "PlayAnim");
}

void MainMenu::start_intro() {
  set_active(levels[0], false);
  set_active(loading_screen, false);
  kb::play(view_clips, "FirstAnimCam");
  kb::play(intro_clips, "FirstAnim");
  intro_state = kIntroShown;
  // Recorded as the intro begins, not as it ends, so one cut short already counts as shown.
  scene().service<Store>().write_int(kFirstAnim, kIntroShown);
}

void MainMenu::end_intro() {
  set_active(intro, false);
  set_active(levels[0], true);
  set_active(loading_screen, true);
}

// ---- Screen to screen: the clips move the view ----

void MainMenu::levels_to_menu() {
  kb::play(view_clips, "Levels2Menu");
}
void MainMenu::to_ball_select() {
  kb::play(view_clips, "BallAnim");
}
void MainMenu::ball_select_to_menu() {
  kb::play(view_clips, "Ball2Menu");
}
void MainMenu::to_season2() {
  kb::play(view_clips, "Season1to2");
}
void MainMenu::season2_to_menu() {
  kb::play(view_clips, "Season2toMain");
}

// ---- Level entry and return ----

void MainMenu::enter_press(int n) {
  invoke(entry_step_name(n), kLevelDelay);
  if (n == kInterstitialLevel) InterstitialService::show(scene());
}

void MainMenu::enter_step(int n) {
  if (camera) camera->set_position(level_camera[slot(n)]);
  set_active(levels[0], false);
  // Entering straight from the previous level leaves only this one running.
  if (n > 1) set_active(levels[slot(n - 1)], false);
  set_active(levels[slot(n)], true);
  // First-season entries leave the gravity alone and rely on the return step having put it back to
  // normal.
  if (plan_.in_second_season(n)) set_ball_gravity(kSeason2Gravity);
}

void MainMenu::return_press(int n) {
  invoke(return_step_name(n), kLevelDelay);
  // Queued with the same delay as the level's own return step, so the camera goes back as the
  // menu's content reappears.
  invoke("MainMenuManager", kLevelDelay);
  // With the ball out of play the level's controls go at once. Without a ball reference there
  // is no knocked-out ball to go by, and nothing is hidden.
  if (!ball || ball->active_in_scene()) return;
  hidden_controls = scene().find_with_name("Canvas");
  set_active(hidden_controls, false);
}

void MainMenu::return_step(int n) {
  set_active(levels[0], true);
  set_active(levels[slot(n)], false);
  if (plan_.in_second_season(n)) set_ball_gravity(kNormalGravity);
}

void MainMenu::reset_camera() {
  if (camera) camera->set_position(kMenuCamera);
}

void MainMenu::set_ball_gravity(float scale) {
  if (!ball) return;
  if (Body2D* body = ball->get<Body2D>()) body->set_gravity_scale(scale);
}

}  // namespace kb
