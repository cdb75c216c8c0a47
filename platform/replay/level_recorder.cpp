/*
 * Turns input given per frame into a replay counted in fixed steps. before_frame writes the input
 * at the current step, and after_frame then moves that step on by what the loop ran, so the two
 * are called in pairs around a frame.
 */
#include "platform/replay/level_recorder.hpp"

#include <algorithm>

#include "platform/loop/loop.hpp"
#include "platform/scene/scene.hpp"

namespace kb {

ReplayRecorder::ReplayRecorder(std::vector<GameObject*> levels, const Loop& loop)
    : levels_(std::move(levels)), loop_(loop) {}

int ReplayRecorder::open_level() const {
  for (std::size_t i = 0; i < levels_.size(); ++i)
    if (levels_[i] && levels_[i]->active_self()) return static_cast<int>(i) + 1;
  return 0;
}

void ReplayRecorder::before_frame(float horizontal, float vertical,
                                  std::vector<std::string> presses) {
  const int open = open_level();
  // With no level open the current recording goes on, and opening the same level again continues
  // it.
  if (open != level_ && open != 0) {
    level_ = open;
    step_ = 0;
    replay_ = Replay();
  }
  if (level_ == 0) return;
  replay_.record(step_, {horizontal, vertical, std::move(presses)});
}

void ReplayRecorder::after_frame() {
  if (level_ == 0) return;
  step_ += loop_.steps_last_frame();
  replay_.set_length(std::max(replay_.length(), step_));
}

}  // namespace kb
