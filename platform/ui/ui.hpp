// platform/ui: screen canvases and their layout, sprites, text labels, buttons.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/scene/scene.hpp"
#include "platform/script/reflect.hpp"

namespace kb {

// Lays out its children against a reference screen instead of the world: 1280x720 scaled to
// fit inside the window, then widened or heightened to the window's own shape, so that
// elements anchored to an edge sit at the real edge. Children place themselves with a
// RectPlacement.
class ScreenCanvas : public Component {
 public:
  static constexpr float kReferenceWidth = 1280;
  static constexpr float kReferenceHeight = 720;
  int order = 0;  // higher canvases draw on top

  static void reflect(ClassBuilder<ScreenCanvas>& c);
};

// Where a UI element sits on its screen canvas: an anchor in 0..1 of the reference screen
// (0,0 bottom left) and an offset and size in reference pixels. A stretch adds that share of
// the parent's size to the size (1, 1 with a size of 0, 0 fills the parent).
class RectPlacement : public Component {
 public:
  Vec2 anchor{0.5f, 0.5f};
  Vec2 offset{0, 0};
  Vec2 size{100, 100};
  Vec2 stretch{0, 0};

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

class JsonReaders;
// What content files give of sprites, labels and buttons beyond their fields: tints, colours,
// alignments, targets.
void add_ui_json_readers(JsonReaders& readers);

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

// The window the canvases are laid out in: its size in pixels and the edges a phone's notch,
// rounded corners or home bar cover (its safe-area insets, in the same pixels).
struct Screen {
  float width = ScreenCanvas::kReferenceWidth;
  float height = ScreenCanvas::kReferenceHeight;
  float inset_left = 0;
  float inset_top = 0;
  float inset_right = 0;
  float inset_bottom = 0;

  // Window pixels per reference pixel: the 1280x720 reference fits the window whole.
  float scale() const;
  // The window less its insets.
  ScreenRect safe() const;
};

// Where an object under a screen canvas lands on the screen. The canvas is the whole window in
// reference pixels (1280x720 scaled to fit, widened or heightened to the window's shape). A
// child of the canvas is placed in the safe area, or, when it stretches, in the whole window
// (a backdrop covers the notch too). Deeper elements take their anchor and offset in the
// rectangle of their nearest placed parent; the size is scaled by the local scale. An object
// without a RectPlacement takes its parent's rectangle. Empty when the object is not under a
// screen canvas.
std::optional<ScreenRect> screen_rect(const GameObject& object, const Screen& screen);

// The objects active in the scene under screen canvases, in drawing order, bottom first:
// canvases by order (then scene order), and within a canvas parents before children and
// earlier siblings before later ones.
std::vector<GameObject*> screen_elements(const Scene& scene);

// The top-most button active in the scene under a window point, or null.
Button* hit_test(const Scene& scene, float x, float y, const Screen& screen);

}  // namespace kb
