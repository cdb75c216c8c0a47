#include "app/window/presenter.hpp"

#include <optional>

namespace kb {

namespace {

// The share of a core that pictures changed by animations alone may take: with the frames
// that draw nothing new, the window at a still menu stays under a tenth of a core.
constexpr double kAnimationShare = 0.05;
// Pictures this close together look like every frame; animations stepped further apart
// than the slowest step look like stutter, and hold still instead.
constexpr double kEveryFrameStep = 1.0 / 30;
constexpr double kSlowestStep = 1.0 / 10;
// While frames keep changing, every this many frames one tries whether the animations alone
// are what changes.
constexpr int kRetryMoving = 30;
// How much each new picture's cost weighs in the running estimate.
constexpr double kCostWeight = 0.1;

}  // namespace

Presenter::Animations Presenter::animations() const {
  const double step = cost_ / kAnimationShare;
  if (step <= kEveryFrameStep) return Animations::EveryFrame;
  return step <= kSlowestStep ? Animations::Stepped : Animations::Still;
}

bool Presenter::draw_shows_same(const Scene& scene, float interpolation, double animation_time) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  next_width_ = w, next_height_ = h;
  next_.clear();
  scene_renderer_.set_animation_time(animation_time);
  scene_renderer_.draw(scene, interpolation, static_cast<float>(w), static_cast<float>(h), next_);
  scene_renderer_.set_animation_time(std::nullopt);
  if (stale_ || !(next_ == shown_)) return false;
  // The atlas baked since: the same triangles may not show the same.
  const SpriteAtlas* atlas = scene_renderer_.atlas();
  return !atlas || atlas->version() == atlas_version_;
}

bool Presenter::present(const Scene& scene, float interpolation) {
  const double now = scene.time().real - held_;
  if (moving_ && ++frames_moving_ >= kRetryMoving) moving_ = false;
  const Animations mode = animations();
  const bool hold = !stale_ && !moving_ && mode != Animations::EveryFrame &&
                    (mode == Animations::Still || now - shown_time_ < cost_ / kAnimationShare);
  if (hold) {
    if (draw_shows_same(scene, interpolation, shown_time_)) {
      if (mode == Animations::Still) held_ += now - shown_time_;
      return false;
    }
    // Something besides the animations changed: drawn as it is now.
    moving_ = true;
    frames_moving_ = 0;
  }
  if (draw_shows_same(scene, interpolation, now)) {
    moving_ = false;
    return false;
  }
  show(now);
  return true;
}

void Presenter::show(double animation_time) {
  const double start = cpu_clock_();
  if (direct_) {
    direct_->begin(next_width_, next_height_);
    next_.replay(*direct_);
  } else {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    art::RendererCanvas out(renderer_);
    next_.replay(out);
  }
  SDL_RenderPresent(renderer_);
  const double cost = cpu_clock_() - start;
  cost_ = measured_ ? cost_ + (cost - cost_) * kCostWeight : cost;
  measured_ = true;
  std::swap(shown_, next_);
  shown_time_ = animation_time;
  if (const SpriteAtlas* atlas = scene_renderer_.atlas()) atlas_version_ = atlas->version();
  stale_ = false;
}

}  // namespace kb
