/*
 * Writes a session as recording lines while it runs, and plays such a recording back against a
 * scene. Actions reach the output through a watcher on the input, and after_frame closes them with
 * the line of the frame they preceded, so it has to be called once after each frame. Both
 * directions move a PartTable forward check by check: a check lists just the changes, and the
 * table holds the full set they add up to.
 */
#include "platform/replay/session_recorder.hpp"

#include <cmath>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "platform/loop/loop.hpp"
#include "platform/store/store.hpp"

namespace kb {

// With A=1, B=2 in the table and A=1, C=3 in the hash, C is listed as changed, B as gone, and A is
// left out. The table then takes over the new hash, so a result that is not written is lost to the
// next check.
RecordedCheck PartTable::check(std::size_t frame, const StateHash& hash) {
  RecordedCheck c{frame, hash.total, {}, {}};
  std::map<std::string, std::uint64_t> now;
  for (const StatePart& p : hash.parts) {
    now[p.name] = p.hash;
    auto it = parts_.find(p.name);
    if (it == parts_.end() || it->second != p.hash) c.changed.push_back(p);
  }
  for (const auto& [name, value] : parts_)
    if (!now.count(name)) c.gone.push_back(name);
  parts_ = std::move(now);
  return c;
}

void PartTable::apply(const RecordedCheck& check) {
  for (const StatePart& p : check.changed) parts_[p.name] = p.hash;
  for (const std::string& name : check.gone) parts_.erase(name);
}

std::vector<std::string> PartTable::differing(const StateHash& hash) const {
  std::vector<std::string> out;
  std::map<std::string, bool> seen;
  for (const StatePart& p : hash.parts) {
    seen[p.name] = true;
    auto it = parts_.find(p.name);
    if (it == parts_.end() || it->second != p.hash) out.push_back(p.name);
  }
  for (const auto& entry : parts_)
    if (!seen.count(entry.first)) out.push_back(entry.first);
  return out;
}

SessionRecorder::SessionRecorder(Scene& scene, PlayerInput& input, std::ostream& out)
    : scene_(scene), input_(input), out_(out) {
  watcher_ = input_.watch([this](const InputAction& action) {
    if (finished_) return;
    begin();
    write_action(out_, action);
    input_pending_ = true;
  });
}

// The watcher holds `this`, so it must go before the recorder does, and the input must outlive the
// recorder.
SessionRecorder::~SessionRecorder() {
  input_.unwatch(watcher_);
}

void SessionRecorder::begin() {
  if (begun_) return;
  begun_ = true;
  const Store* store = scene_.find_service<Store>();
  write_header(out_, store ? store->values() : std::map<std::string, int>{});
}

void SessionRecorder::after_frame(float frame_time) {
  if (finished_) return;
  begin();
  write_frame(out_, frame_time);
  input_pending_ = false;
  ++frames_;
  seconds_ += static_cast<double>(frame_time);
  if (seconds_ >= next_check_) {
    write_check(out_, table_.check(frames_, hash_state(scene_)));
    checked_frame_ = frames_;
    // A frame that takes the sum from 0.9 to 2.3 gets one check, and the next is due at 3.
    next_check_ = std::floor(seconds_) + 1;
  }
}

// Before the first frame both counters are 0 though no check was written, hence the separate test
// for 0.
void SessionRecorder::write_ending(std::ostream& out, PartTable& table) {
  // Input taken for a frame that has not run has changed the state already: the hash would
  // not be that of the last frame.
  if ((checked_frame_ != frames_ || frames_ == 0) && !input_pending_)
    write_check(out, table.check(frames_, hash_state(scene_)));
  write_end(out, frames_);
}

void SessionRecorder::finish() {
  if (finished_) return;
  begin();
  write_ending(out_, table_);
  out_.flush();
  finished_ = true;
}

std::string SessionRecorder::ending() {
  std::ostringstream out;
  begin();
  // A copy, because the next check in out_ must still list what changed since the last one written
  // there.
  PartTable table = table_;
  write_ending(out, table);
  return out.str();
}

Playback play_recording(Scene& scene, Loop& loop, PlayerInput& input, const Recording& recording) {
  Playback result;
  PartTable table;
  auto check = recording.checks.begin();
  const auto verify = [&]() {
    for (; check != recording.checks.end() && check->frame == result.frames; ++check) {
      table.apply(*check);
      const StateHash now = hash_state(scene);
      if (now.total != check->total) {
        result.diverged_at = result.frames;
        result.differing = table.differing(now);
        return false;
      }
      ++result.checks;
      result.equal_at = result.frames;
    }
    return true;
  };
  if (!verify()) return result;
  for (const RecordedFrame& frame : recording.frames) {
    try {
      for (const InputAction& action : frame.input) input.apply(action);
    } catch (const std::runtime_error& e) {
      // The input belongs to a frame that has not run yet, so the count is one ahead.
      result.diverged_at = result.frames + 1;
      result.error = e.what();
      return result;
    }
    loop.frame(frame.seconds);
    ++result.frames;
    if (!verify()) return result;
  }
  return result;
}

}  // namespace kb
