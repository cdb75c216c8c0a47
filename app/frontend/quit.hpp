#pragma once

#include "app/session.hpp"

namespace kb {

// The question whether to quit: the scene's "Quit" canvas (Keep playing, Quit), which Escape
// or the back key opens on the main menu of the desktop game. While it is open only its
// buttons answer; Escape again keeps playing.
class QuitQuestion {
 public:
  explicit QuitQuestion(Session& session) : root_(session.object("Quit")) {}

  bool is_open() const { return root_ && root_->active_self(); }
  const GameObject* root() const { return root_; }
  bool owns(const GameObject& object) const;
  void open();
  void close();
  // Takes over a press of one of the question's buttons; false for any other button.
  bool take(const GameObject& pressed);
  // The player chose Quit.
  bool chosen() const { return chosen_; }

 private:
  GameObject* root_ = nullptr;
  bool chosen_ = false;
};

}  // namespace kb
