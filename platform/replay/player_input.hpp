// The player's input as a session records and replays it.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kb {

class Button;
class Loop;
class Scene;

// One thing the player did, as the game takes it: the stick's axes, a button held down, let go
// or fired (its bound methods run), an advert's close button, the game paused or resumed; or a
// script method called by name, as a tool enters a level without the menus.
struct InputAction {
  enum class Kind { Axes, Hold, Release, Fire, CloseAdvert, Pause, Resume, Call };
  Kind kind = Kind::Axes;
  // The path of the button's object (Hold, Release, Fire), the method's name (Call).
  std::string target;
  float horizontal = 0;
  float vertical = 0;
};

// The one door through which the player's input enters the game. Every front end (the window's
// devices, a level replay, a session played back) acts through it, and whatever watches it (a
// recorder) sees each action as it is carried out, in order.
class PlayerInput {
 public:
  PlayerInput(Scene& scene, Loop& loop) : scene_(scene), loop_(loop) {}

  // Sets the axes "Horizontal" and "Vertical"; an unchanged pair is no action.
  void set_axes(float horizontal, float vertical);
  void hold(Button& button);
  void release(Button& button);
  // Runs the button's targets; false when it is not active in the scene.
  bool fire(Button& button);
  // The close button of the advert on screen; false while its countdown runs or none is up.
  bool close_advert();
  // Pauses or resumes the game (a change only).
  void set_paused(bool paused);
  // Runs the method on the first component in the scene that has it; false if none has.
  bool call(const std::string& method);

  // Carries out a recorded action. A button named by a path that no live object has is an
  // error (std::runtime_error naming the path).
  void apply(const InputAction& action);

  // Every watcher sees every action, in the order they began watching; the number returned
  // takes the watcher off again.
  using Watcher = std::function<void(const InputAction&)>;
  int watch(Watcher watcher);
  void unwatch(int id);

 private:
  void seen(const InputAction& action);

  Scene& scene_;
  Loop& loop_;
  std::vector<std::pair<int, Watcher>> watchers_;
  int next_watcher_ = 0;
  float horizontal_ = 0;
  float vertical_ = 0;
};

}  // namespace kb
