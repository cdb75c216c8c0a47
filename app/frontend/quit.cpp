/*
 * Shows or hides the quit canvas and turns presses on its buttons into an answer.
 */
#include "app/frontend/quit.hpp"

namespace kb {

void QuitQuestion::open() {
  if (root_) root_->set_active(true);
}

void QuitQuestion::close() {
  if (root_) root_->set_active(false);
}

bool QuitQuestion::owns(const GameObject& object) const {
  // Without a root the walk ends in false.
  for (const GameObject* o = &object; o; o = o->parent())
    if (o == root_) return true;
  return false;
}

bool QuitQuestion::take(const GameObject& pressed) {
  if (!is_open()) return false;
  if (pressed.name() == "QuitYes") {
    // The canvas stays open here; chosen() reports the answer.
    chosen_ = true;
  } else if (pressed.name() == "QuitNo") {
    close();
  } else {
    return false;
  }
  return true;
}

}  // namespace kb
