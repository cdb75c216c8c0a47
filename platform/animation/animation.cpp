#include "platform/animation/animation.hpp"

#include <algorithm>

#include "platform/script/lookup.hpp"

namespace kb {

// ---- AnimationPlayer ----

const Clip* AnimationPlayer::find(const std::string& clip) const {
  for (const Clip& c : clips)
    if (c.name == clip) return &c;
  return nullptr;
}

void AnimationPlayer::play(const std::string& clip) {
  const Clip* c = find(clip);
  if (!c) return;
  current_ = static_cast<int>(c - clips.data());
  time_ = 0;
  fresh_ = true;
  ++plays_;
}

const std::string& AnimationPlayer::playing() const {
  static const std::string kNone;
  return is_playing() ? clips[static_cast<std::size_t>(current_)].name : kNone;
}

void AnimationPlayer::advance(float dt) {
  if (!is_playing() || !object().active_in_scene()) return;
  if (static_cast<std::size_t>(current_) >= clips.size()) {
    current_ = -1;
    return;
  }
  const Clip& clip = clips[static_cast<std::size_t>(current_)];
  const float from = time_;
  const bool first = fresh_;
  time_ = std::min(time_ + dt, clip.length);
  fresh_ = false;
  for (const Track& track : clip.tracks) track.apply(time_);
  const unsigned plays = plays_;
  fire_events(clip, from, time_, first);
  // An event may have played a clip: that one goes on, from its own start.
  if (plays == plays_ && time_ >= clip.length) current_ = -1;
}

void AnimationPlayer::fire_events(const Clip& clip, float from, float to, bool from_inclusive) {
  const unsigned plays = plays_;
  for (const ClipEvent& e : clip.events) {
    const bool passed = (from_inclusive ? e.time >= from : e.time > from) && e.time <= to;
    if (!passed) continue;
    call_method(object(), e.method);
    if (plays != plays_) return;
  }
}

void AnimationPlayer::on_attach() {
  if (auto* system = scene().find_service<AnimationSystem>()) system->add(*this);
  if (object().active_in_scene()) on_active_changed(true);
}

void AnimationPlayer::on_detach() {
  if (auto* system = scene().find_service<AnimationSystem>()) system->remove(*this);
}

void AnimationPlayer::on_active_changed(bool active) {
  if (active && !play_on_active.empty()) play(play_on_active);
}

void AnimationPlayer::remap(const CloneMap& map) {
  for (Clip& clip : clips)
    for (Track& track : clip.tracks) track.target = map.object(track.target);
}

// ---- AnimationSystem ----

void AnimationSystem::advance(float dt) {
  // By index and up to the count at the start: an event may clone objects with players.
  for (std::size_t i = 0, n = players_.size(); i < n && i < players_.size(); ++i)
    players_[i]->advance(dt);
}

void AnimationSystem::add(AnimationPlayer& player) {
  if (std::find(players_.begin(), players_.end(), &player) == players_.end())
    players_.push_back(&player);
}

void AnimationSystem::remove(AnimationPlayer& player) {
  players_.erase(std::remove(players_.begin(), players_.end(), &player), players_.end());
}

}  // namespace kb
