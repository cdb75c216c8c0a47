// The question whether to quit, asked on the desktop's main menu.
#pragma once

#include "app/render/view.hpp"
#include "platform/scene/math.hpp"

namespace kb {

// The question "Quit Knockball?" that Escape or the back key asks on the main menu of the
// desktop game: Keep playing (chosen first) or Quit, drawn over the game by the renderer (see
// quit_layout) and answered by keys, a pad, a click or a touch. Nothing of it is in the scene.
class QuitQuestion {
 public:
  bool is_open() const { return open_; }
  void open();
  void close() { open_ = false; }
  // Left or right moves the choice to the other button.
  void move(Vec2 direction);
  void confirm();
  // A click or touch at a point of the screen: a button answers; elsewhere nothing happens.
  void press_at(float x, float y, const Screen& screen);
  // Where the focus ring goes: the chosen button.
  ScreenRect chosen_rect(const Screen& screen) const;
  // The player answered Quit.
  bool quit() const { return quit_; }

 private:
  bool open_ = false;
  bool on_quit_ = false;  // the chosen button: Quit, else Keep playing
  bool quit_ = false;
};

}  // namespace kb
