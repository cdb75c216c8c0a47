// The on-screen stick's component.
#pragma once

#include "platform/scene/scene.hpp"
#include "platform/script/reflect.hpp"

namespace kb {

// The on-screen stick of a level: an object under the level's "Canvas" with a RectPlacement
// (where the stick's base sits) and this component. The front end draws it, follows the
// finger or mouse that holds it and sets the axes "Horizontal" and "Vertical" from it.
class OnScreenStick : public Component {
 public:
  float dead_zone = 0.15f;  // part of the radius around the centre that reads as no push

  // Written by the front end: the knob's offset from the centre in units of the radius
  // (x right, y up), and whether a finger or the mouse holds it.
  Vec2 knob;
  bool held = false;

  void on_active_changed(bool active) override;
  static void reflect(ClassBuilder<OnScreenStick>& c);
};

// The axes of a stick whose knob is pushed by offset (units of its radius, y up): zero inside
// the dead zone, then growing from 0 at its edge to 1 at the rim, in the direction pushed.
// Pushes past the rim read as the rim.
Vec2 stick_axes(Vec2 offset, float dead_zone);

}  // namespace kb
