// The notice at the top of the screen that says where the saved progress stands.
#pragma once

#include <functional>
#include <string>

#include "app/headless/session.hpp"

namespace kb {

// The line at the top of the screen that says where the saved progress stands (the scene's
// "SaveNotice" canvas): a write that failed and is being tried again, another game holding the
// save folder, progress kept for this run only, and for a few seconds the save that ends one
// of these. A page adds Play here, which asks the tab that holds the save to hand it over.
class SaveNotice {
 public:
  explicit SaveNotice(Session& session);

  // The game runs in a page: its other games are tabs, and Play here runs `ask` (none: the
  // browser cannot ask another tab).
  void in_tabs(std::function<void()> ask);
  bool owns(const GameObject& object) const;
  // Takes over a press of Play here; false for any other button.
  bool take(GameObject& pressed);
  // After each frame, with its length in seconds: follows the store.
  void after_frame(float frame_time);
  // What the notice says now; empty while it is hidden.
  const std::string& text() const { return text_; }

 private:
  std::string steady_text(const SaveStatus& status) const;
  void show(const std::string& text, bool play_here);

  Session& session_;
  GameObject* root_ = nullptr;
  GameObject* label_ = nullptr;
  GameObject* play_here_ = nullptr;
  bool tabs_ = false;
  std::function<void()> ask_;
  SaveStatus::State last_ = SaveStatus::State::saved;
  std::string passing_;  // a text shown for a few seconds
  float passing_left_ = 0;
  std::string text_;
};

}  // namespace kb
