// The on-screen controls' size on the screen: large enough for a finger.
#pragma once

#include "platform/scene/scene.hpp"
#include "platform/ui/ui.hpp"

namespace kb {

// The on-screen controls of a level (its stick and the buttons named "Jump" and "Down") keep a
// physical size: at least min_px across, whatever the layout gives them, so that a thumb
// finds them on a phone. Their touch area reaches past what is drawn.
struct ControlSizing {
  float min_px = 0;            // about 2 cm at the display's density
  float hit_margin = 0.35f;    // of the drawn size, added on every side of a control
  float button_margin = 0.1f;  // the same for every other button
  float edge_gap = 16;         // reference pixels a grown control keeps from the safe area's edge

  bool is_control(const GameObject& object) const;
  // The drawn rectangle: the laid-out one, grown about its centre to min_px for controls and
  // then moved, if it has to, to stand clear of the edges of the screen's safe area.
  ScreenRect drawn(const GameObject& object, ScreenRect laid_out, const Screen& screen) const;
  // Where a press counts.
  ScreenRect hit_area(const GameObject& object, ScreenRect drawn_rect) const;
  // How far a point is from what is drawn: 0 on it (a control is round, any other button the
  // rectangle it fills), else the distance to its outline.
  float distance(const GameObject& object, ScreenRect drawn_rect, float x, float y) const;
};

ScreenRect grown(ScreenRect r, float by);
ScreenRect centred(ScreenRect r, float width, float height);

}  // namespace kb
