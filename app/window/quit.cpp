/*
 * Keeps the choice between the two answers and acts on it: quitting sets quit_, which nothing here
 * clears again, while staying only closes the question.
 */
#include "app/window/quit.hpp"

namespace kb {

void QuitQuestion::open() {
  open_ = true;
  on_quit_ = false;
}

void QuitQuestion::move(Vec2 direction) {
  // A purely vertical move has x 0 and leaves the choice alone.
  if (direction.x != 0) on_quit_ = direction.x > 0;
}

void QuitQuestion::confirm() {
  if (on_quit_) {
    quit_ = true;
  } else {
    close();
  }
}

void QuitQuestion::press_at(float x, float y, const Screen& screen) {
  const QuitLayout layout = quit_layout(screen);
  if (layout.quit.contains(x, y)) {
    quit_ = true;
  } else if (layout.keep_playing.contains(x, y)) {
    close();
  }
}

ScreenRect QuitQuestion::chosen_rect(const Screen& screen) const {
  const QuitLayout layout = quit_layout(screen);
  return on_quit_ ? layout.quit : layout.keep_playing;
}

}  // namespace kb
