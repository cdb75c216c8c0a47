// The game's state as JSON for the browser build's end-to-end test.
#pragma once

#include <string>
#include <vector>

#include "app/headless/session.hpp"
#include "platform/ui/ui.hpp"

namespace kb {

// A button or the stick where the front end shows it (window pixels, y down).
struct PageControl {
  const GameObject* object = nullptr;
  ScreenRect rect;
};

// What the page shows of the running game, for the browser build's end-to-end test.
struct PageView {
  long frame = 0;   // frames drawn since the game started
  float width = 0;  // window size in pixels
  float height = 0;
  std::vector<PageControl> controls;  // what a finger can press, the one that wins first
  bool sound_open = false;            // the sound device is open
  bool sound_muted = false;           // and silenced (paused, hidden, behind an advert)
};

// The game's state as one JSON object: the frame, whether the game is paused, the ball (the
// active object tagged "Ball": position, or null), the input axes, the active top-level
// objects by name, the controls on the screen (name, kind "button" or "stick", rectangle in
// 0..1 of the window), the sound device (open, muted), the saved values and what the save notice
// says (null while hidden).
std::string page_state(Session& session, const PageView& view);

}  // namespace kb
