#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/scene.hpp"
#include "platform/script/reflect.hpp"

namespace kb {

// Lays out its children against a 1280x720 reference screen instead of the world.
// Children place themselves with a RectPlacement; the canvas scales it to the window.
class ScreenCanvas : public Component {
 public:
  static constexpr float kReferenceWidth = 1280;
  static constexpr float kReferenceHeight = 720;
  int order = 0;  // higher canvases draw on top

  static void reflect(ClassBuilder<ScreenCanvas>& c);
};

// Where a UI element sits on its screen canvas: an anchor in 0..1 of the reference screen
// (0,0 bottom left) and an offset and size in reference pixels.
class RectPlacement : public Component {
 public:
  Vec2 anchor{0.5f, 0.5f};
  Vec2 offset{0, 0};
  Vec2 size{100, 100};

  static void reflect(ClassBuilder<RectPlacement>& c);
};

// A named drawing (the front end knows how to draw each name) with a tint.
class SpriteDisplay : public Component {
 public:
  std::string sprite;
  Color tint;
  Vec2 size{1, 1};  // world units, or reference pixels under a screen canvas
  int order = 0;    // drawing order among sprites: higher on top

  static void reflect(ClassBuilder<SpriteDisplay>& c);
};

class TextLabel : public Component {
 public:
  enum class Align { Left, Center, Right };

  std::string text;
  float font_size = 32;  // reference pixels, or world units x 100 in the world
  Color color;
  Align align = Align::Center;

  static void reflect(ClassBuilder<TextLabel>& c);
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

  static void reflect(ClassBuilder<Button>& c);
};

// ---- Screen layout, for the front end: nothing here draws ----

// A rectangle in window pixels, origin at the top left, y down (as the window reports touches).
struct ScreenRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  bool contains(float px, float py) const {
    return px >= x && px <= x + width && py >= y && py <= y + height;
  }
};

// Where an object under a screen canvas lands in a window of that size. The 1280x720 reference
// is scaled to fit the window with its aspect kept, centred, with bars on the longer side.
// An element's anchor and offset are taken in the rectangle of its nearest placed parent (the
// whole reference screen for a child of the canvas); its size is scaled by its local scale.
// An object without a RectPlacement takes its parent's rectangle. Empty when the object is not
// under a screen canvas.
std::optional<ScreenRect> screen_rect(const GameObject& object, float window_width,
                                      float window_height);

// The objects active in the scene under screen canvases, in drawing order, bottom first:
// canvases by order (then scene order), and within a canvas parents before children and
// earlier siblings before later ones.
std::vector<GameObject*> screen_elements(const Scene& scene);

// The top-most button active in the scene under a window point, or null.
Button* hit_test(const Scene& scene, float x, float y, float window_width, float window_height);

}  // namespace kb
