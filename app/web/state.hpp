#pragma once

#include <string>

#include "app/session.hpp"

namespace kb {

// What the page shows of the running game, for the browser build's end-to-end test.
struct PageView {
  long frame = 0;   // frames rendered since the game started
  float width = 0;  // window size in pixels
  float height = 0;
};

// The game's state as one JSON object: the frame, whether the game is paused, the ball (the
// active object tagged "Ball": position, or null), the active top-level objects by name, the
// active on-screen elements (name, whether a button, rectangle in 0..1 of the window, y down)
// and the saved values.
std::string page_state(Session& session, const PageView& view);

}  // namespace kb
