/*
 * Enlarges small controls about their centre, then adds a margin around what is drawn to get the
 * area for presses.
 */
#include "app/controls/sizing.hpp"

#include <algorithm>

#include "platform/input/stick.hpp"

namespace kb {

bool ControlSizing::is_control(const GameObject& object) const {
  return object.get<OnScreenStick>() ||
         (object.get<Button>() && (object.name() == "Jump" || object.name() == "Down"));
}

ScreenRect ControlSizing::drawn(const GameObject& object, ScreenRect laid_out) const {
  if (!is_control(object)) return laid_out;
  // The shorter side reaches min_px: at 80, a 60 by 40 control doubles to 120 by 80. The outer max
  // prevents shrinking, the inner one division by zero.
  const float grow =
      std::max(1.0f, min_px / std::max(1.0f, std::min(laid_out.width, laid_out.height)));
  return centred(laid_out, laid_out.width * grow, laid_out.height * grow);
}

ScreenRect ControlSizing::hit_area(const GameObject& object, ScreenRect drawn_rect) const {
  const float margin = is_control(object) ? hit_margin : button_margin;
  // The shorter side sets every margin: 120 by 80 at 0.35 gains 28 all round.
  return grown(drawn_rect, std::min(drawn_rect.width, drawn_rect.height) * margin);
}

ScreenRect grown(ScreenRect r, float by) {
  return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

ScreenRect centred(ScreenRect r, float width, float height) {
  return {r.x + (r.width - width) / 2, r.y + (r.height - height) / 2, width, height};
}

}  // namespace kb
