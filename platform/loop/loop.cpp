#include "platform/loop/loop.hpp"

#include <algorithm>
#include <bit>

namespace kb {

void Loop::pause() {
  paused_ = true;
}

void Loop::resume() {
  // No catch-up burst after a pause: the owed steps are forgotten.
  paused_ = false;
  accumulator_ = 0;
}

Loop::PassScripts& Loop::pass_scripts(Pass pass) {
  const auto index = static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(pass)));
  PassScripts& kept = passes_[index];
  if (kept.changes_seen != scene_.started_scripts_changes()) {
    kept.changes_seen = scene_.started_scripts_changes();
    kept.scripts.clear();
    for (SceneScript* scene_script : scene_.started_scripts()) {
      auto* s = static_cast<Script*>(scene_script);  // every scene script is a Script
      if (!s->leaves_empty(pass)) kept.scripts.push_back(s);
    }
  }
  return kept;
}

template <class Call>
void Loop::for_each_running(Pass pass, Call call) {
  // Only started scripts run, and none starts or leaves the scene during a pass: scripts
  // created during it wait. A script found to have nothing to do in the pass leaves its list.
  std::vector<Script*>& scripts = pass_scripts(pass).scripts;
  std::size_t kept = 0;
  for (std::size_t i = 0, n = scripts.size(); i < n; ++i) {
    Script* s = scripts[i];
    if (s->running()) call(*s);
    if (!s->leaves_empty(pass)) scripts[kept++] = s;
  }
  scripts.resize(kept);
}

void Loop::fixed_steps(float dt) {
  accumulator_ += dt;
  steps_last_frame_ = 0;
  while (accumulator_ >= kFixedStep && steps_last_frame_ < kMaxStepsPerFrame) {
    scene_.start_pending();
    for_each_running(Pass::fixed_update, [](Script& s) { s.fixed_update(); });
    for (System* system : scene_.systems()) system->fixed_step(kFixedStep);
    accumulator_ -= kFixedStep;
    ++steps_last_frame_;
  }
  // Steps beyond the clamp are dropped: a long hitch slows the game down.
  if (steps_last_frame_ == kMaxStepsPerFrame) accumulator_ = std::min(accumulator_, kFixedStep);
}

void Loop::frame(float frame_time) {
  Time& time = scene_.time();
  time.real_delta = frame_time;
  time.real += frame_time;
  for (System* system : scene_.systems()) system->real_frame(frame_time);
  if (paused_) {
    time.delta = 0;
    steps_last_frame_ = 0;
    return;
  }
  const float dt = std::clamp(frame_time, 0.0f, kMaxFrameTime);
  time.delta = dt;
  time.game += dt;

  scene_.start_pending();
  fixed_steps(dt);
  scene_.start_pending();
  for_each_running(Pass::update, [](Script& s) { s.update(); });
  scene_.scheduler().run_due(time.game);
  for (System* system : scene_.systems()) system->advance(dt);
  for_each_running(Pass::late_update, [](Script& s) { s.late_update(); });
  for (System* system : scene_.systems()) system->end_frame();
  scene_.end_frame();
}

}  // namespace kb
