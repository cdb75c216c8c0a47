#pragma once

#include <string>
#include <vector>

#include "platform/scene/scene.hpp"

namespace kb {

// The view into the world: an orthographic camera on its object's position.
class Camera : public Component {
 public:
  float half_height = 5;  // world units from the centre to the top edge of the view
  Color background{0.1f, 0.12f, 0.2f, 1};
};

// Lays out its children against a 1280x720 reference screen instead of the world.
// Children place themselves with a RectPlacement; the canvas scales it to the window.
class ScreenCanvas : public Component {
 public:
  static constexpr float kReferenceWidth = 1280;
  static constexpr float kReferenceHeight = 720;
  int order = 0;  // higher canvases draw on top
};

// Where a UI element sits on its screen canvas: an anchor in 0..1 of the reference screen
// (0,0 bottom left) and an offset and size in reference pixels.
class RectPlacement : public Component {
 public:
  Vec2 anchor{0.5f, 0.5f};
  Vec2 offset{0, 0};
  Vec2 size{100, 100};
};

// A named drawing (the front end knows how to draw each name) with a tint.
class SpriteDisplay : public Component {
 public:
  std::string sprite;
  Color tint;
  Vec2 size{1, 1};  // world units, or reference pixels under a screen canvas
  int order = 0;    // drawing order among sprites: higher on top
};

class TextLabel : public Component {
 public:
  enum class Align { Left, Center, Right };

  std::string text;
  float font_size = 32;  // reference pixels, or world units x 100 in the world
  Color color;
  Align align = Align::Center;
};

// Runs its bound (object, method) targets in order when pressed, only while active in the
// scene. Targets name public methods of scripts on the bound object.
class Button : public Component {
 public:
  struct Target {
    GameObject* object = nullptr;
    std::string method;
  };
  std::vector<Target> targets;
  bool pressed = false;  // held down right now (the front end draws it)

  // Returns false, doing nothing, while the button is not active in the scene.
  bool press();
  void remap(const CloneMap& map) override;
};

}  // namespace kb
