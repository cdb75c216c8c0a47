// The presenter: a frame is drawn and presented only when its picture changed.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <utility>

#include "app/headless/cpu_time.hpp"
#include "app/render/direct_canvas.hpp"
#include "app/render/drawn_frame.hpp"
#include "app/render/scene_renderer.hpp"

namespace kb {

// Puts the scene's frames on the window's screen, drawing and presenting one only when its
// picture differs from the one the screen shows: a screen where nothing moves costs nothing.
//
// Where a picture costs the CPU much (software rendering), a picture in which only the
// animations move (the menu's turning rays, a flame's flicker) is redrawn less often, so that
// they take at most a twentieth of a core; where even that would look like stutter, they hold
// still until something else moves, and go on from where they stood. As soon as anything
// else changes, every frame is drawn again, animations at their own pace.
class Presenter {
 public:
  // cpu_clock: the process's CPU seconds so far, which a picture's cost is measured on.
  Presenter(SDL_Renderer* renderer, SceneRenderer& scene_renderer,
            std::function<double()> cpu_clock = cpu_seconds)
      : renderer_(renderer),
        scene_renderer_(scene_renderer),
        cpu_clock_(std::move(cpu_clock)),
        direct_(direct_canvas(renderer)) {}

  // What the window shows was lost or changed outside the frames (exposed, resized): the
  // next frame is presented whatever it holds.
  void invalidate() { stale_ = true; }

  // Draws and presents the scene's frame if its picture changed; whether it did.
  bool present(const Scene& scene, float interpolation);

  // The CPU seconds a picture takes to draw and present, lately.
  double picture_cost() const { return cost_; }

 private:
  enum class Animations { EveryFrame, Stepped, Still };
  Animations animations() const;
  // Draws the frame into next_ with animations at this time; whether it shows what the
  // screen shows.
  bool draw_shows_same(const Scene& scene, float interpolation, double animation_time);
  void show(double animation_time);

  SDL_Renderer* renderer_;
  SceneRenderer& scene_renderer_;
  std::function<double()> cpu_clock_;
  // Where the renderer allows, frames go to the GPU without SDL's queue; else through SDL.
  std::unique_ptr<DirectCanvas> direct_;
  DrawnFrame shown_, next_;
  int next_width_ = 0, next_height_ = 0;  // the output size next_ was drawn for
  double shown_time_ = 0;                 // the animations' time in the picture shown
  double held_ = 0;                       // seconds the animations have been held still, in all
  double cost_ = 0;
  bool measured_ = false;   // cost_ holds a picture's cost
  long atlas_version_ = 0;  // the atlas's version when the picture shown was drawn
  bool stale_ = true;       // or nothing was shown yet
  // More than animations changed lately: frames are drawn as they are, without first trying
  // the animations where they were.
  bool moving_ = false;
  int frames_moving_ = 0;
};

}  // namespace kb
