// app/render: the scene's frames drawn: the renderer, the sprite atlas, screenshots.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/render/atlas.hpp"
#include "app/render/turret_counter.hpp"
#include "app/render/view.hpp"
#include "app/text/font.hpp"
#include "platform/input/control_sizing.hpp"

namespace kb {

// Draws a scene as the player sees it: the world through the active camera (sprites and
// labels by order, moving bodies placed between their last two physics steps), the screen
// canvases over it, and a full-screen advert over everything while one is up.
class SceneRenderer {
 public:
  // How sprites reach the screen: made once into an atlas, or drawn afresh every frame (the
  // way to compare the atlas with).
  enum class Sprites { Atlas, EveryFrame };

  // Without a font, labels are left out.
  SceneRenderer(SDL_Renderer* renderer, Font* font, Sprites sprites = Sprites::Atlas);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  void set_sizing(const ControlSizing& sizing) { sizing_ = sizing; }
  // The safe-area insets of the screen drawn on (its size is the renderer's output).
  void set_insets(const Screen& insets) { screen_ = insets; }
  // How much the level's on-screen controls show, 0 to 1.
  void set_controls_shown(float shown) { controls_shown_ = shown; }
  const ControlSizing& sizing() const { return sizing_; }
  // The button that keys and pads act on, highlighted over everything (output pixels).
  void set_focus(std::optional<ScreenRect> focus) { focus_ = focus; }
  // Whether the question whether to quit shows over everything (see quit_layout).
  void set_quit_question(bool shown) { quit_question_ = shown; }
  // The time that flames, rays and pulses are drawn at (seconds of real time); none: the
  // scene's own, as it goes on.
  void set_animation_time(std::optional<double> time) { animation_time_ = time; }

  // interpolation: the loop's leftover fraction of a fixed step.
  void draw(const Scene& scene, float interpolation);
  // The same frame, of this size, into any canvas; textures are the renderer's.
  void draw(const Scene& scene, float interpolation, float width, float height, art::Canvas& out);
  // Null when sprites are drawn every frame.
  const SpriteAtlas* atlas() const { return atlas_.get(); }
  // Milliseconds spent baking sprite parts and glyphs, in all.
  double bake_ms() const;
  // Sprite parts are baked for at most this many milliseconds a frame (0: all that a frame
  // shows, at once; below 0: none); see SpriteAtlas::set_frame_budget.
  void set_bake_budget(double ms) {
    if (atlas_) atlas_->set_frame_budget(ms);
  }

 private:
  void draw_world(const Scene& scene, const WorldView& view, float interpolation,
                  art::Painter& painter);
  void draw_canvases(const Scene& scene, const Screen& screen, art::Painter& painter);
  void draw_element(GameObject& object, ScreenRect rect, float scale, art::Painter& painter);
  void draw_stick(const class OnScreenStick& stick, ScreenRect rect, float alpha,
                  art::Painter& painter);
  void draw_advert(const Scene& scene, const Screen& screen, art::Painter& painter);
  // The HUD's count of the level's turrets still standing (see turret_tally).
  void draw_quit_question(const Screen& screen, art::Painter& painter);
  void draw_turret_counter(const Scene& scene, const Screen& screen, art::Painter& painter);
  void label(art::Painter& painter, const GameObject& object, const TextLabel& text,
             const SDL_FRect& box, float px);
  struct Label;
  // The label's layout, laid out again only when what it shows changed.
  const TextLayout& laid_out(Label& l, std::string_view text, float w, float h, float px,
                             Color color, TextLabel::Align align);
  // object: the scene object the sprite belongs to, if any.
  void draw_sprite(art::Painter& painter, std::string_view name, const art::SpriteFrame& frame,
                   const art::SpriteStyle& style, const void* object = nullptr);

  SDL_Renderer* renderer_;
  Font* font_;
  ControlSizing sizing_;
  std::optional<ScreenRect> focus_;
  Screen screen_;
  float controls_shown_ = 1;
  bool quit_question_ = false;
  std::unique_ptr<SpriteAtlas> atlas_;
  std::unique_ptr<art::Painter> painter_;  // with the atlas, kept from frame to frame
  // With the atlas on a renderer that draws on a GPU, plain shapes are drawn with the atlas's
  // white texel, in one batch with the images.
  bool one_batch_ = false;
  float atlas_height_ = 0;  // the output height the atlas was made for
  std::optional<double> animation_time_;
  float time_ = 0;
  SDL_FRect output_{0, 0, 0, 0};
  // With the atlas, each label's glyph quads, kept until what they show changes.
  struct Label {
    std::string text;
    float px = 0, w = 0, h = 0;
    Color color;
    TextLabel::Align align{};
    TextLayout layout;
    art::PlacedTriangles placed;  // its glyph quads as last queued
    long used = 0;                // the frame it was last drawn in
  };
  std::unordered_map<const GameObject*, Label> labels_;
  // The world's sprites and labels in drawing order, kept for their room from frame to frame.
  struct WorldItem {
    int order;
    std::size_t sequence;
    GameObject* object;
    const SpriteDisplay* sprite;  // null: the object's label
  };
  std::vector<WorldItem> world_items_;
  Label turret_counter_;  // the HUD's count of turrets
  // The count its text was made for, and the text, made again only when the count changes.
  TurretTally counted_{-1, -1};
  std::string counter_text_;
  long frame_ = 0;
};

}  // namespace kb
