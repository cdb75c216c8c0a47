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
  float min_target_px = 0;     // no touch area is narrower or lower (44 points)

  bool is_control(const GameObject& object) const;
  // The drawn rectangle: the laid-out one, grown about its centre to min_px for controls and
  // then moved, if it has to, to stand clear of the edges of the screen's safe area.
  ScreenRect drawn(const GameObject& object, ScreenRect laid_out, const Screen& screen) const;
  // Where a press counts: past what is drawn by the margin, and at least min_target_px across.
  ScreenRect hit_area(const GameObject& object, ScreenRect drawn_rect) const;
  // The rectangle grown about its centre to min_target_px where it is smaller.
  ScreenRect at_least_target(ScreenRect r) const;
  // How far a point is from what is drawn: 0 on it (a control is round, any other button the
  // rectangle it fills), else the distance to its outline.
  float distance(const GameObject& object, ScreenRect drawn_rect, float x, float y) const;
};

// Where two touch areas overlap but the shapes drawn do not, each area stops midway across the
// gap between the drawn shapes (across the axis where the gap is widest): no two areas overlap,
// and each still holds all of its drawn shape.
void separate_areas(ScreenRect drawn_a, ScreenRect& area_a, ScreenRect drawn_b, ScreenRect& area_b);

ScreenRect grown(ScreenRect r, float by);
ScreenRect centred(ScreenRect r, float width, float height);

}  // namespace kb
