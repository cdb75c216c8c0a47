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
  if (AnimationSystem* system = membership_.value.system) system->playing(*this);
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
  if (!active) return;
  if (!play_on_active.empty()) {
    play(play_on_active);
  } else if (AnimationSystem* system = membership_.value.system; system && is_playing()) {
    // A clip left under way when the object was switched off goes on from where it stood.
    system->playing(*this);
  }
}

void AnimationPlayer::remap(const CloneMap& map) {
  for (Clip& clip : clips)
    for (Track& track : clip.tracks) track.target = map.object(track.target);
}

// ---- AnimationSystem ----

void AnimationSystem::advance(float dt) {
  // Each player once, in its order, up to those that joined before the pass: an event may
  // play a clip on a later player, which goes on in this pass, or clone objects with players,
  // which wait for the next. The list may grow while it is walked: find the next by order.
  const std::uint64_t end = joined_;
  std::uint64_t next = 0;
  for (;;) {
    auto it = std::lower_bound(playing_.begin(), playing_.end(), next,
                               [](const AnimationPlayer* p, std::uint64_t order) {
                                 return p->membership_.value.order < order;
                               });
    if (it == playing_.end() || (*it)->membership_.value.order >= end) break;
    AnimationPlayer& player = **it;
    next = player.membership_.value.order + 1;
    player.advance(dt);
  }
  // A player switched off leaves too (a pass does nothing to it), and comes back when its
  // object is switched on with its clip still under way.
  std::erase_if(playing_, [](AnimationPlayer* p) {
    if (p->is_playing() && p->object().active_in_scene()) return false;
    p->membership_.value.listed = false;
    return true;
  });
}

void AnimationSystem::add(AnimationPlayer& player) {
  auto& membership = player.membership_.value;
  if (membership.system == this) return;
  membership = {this, joined_++, false};
  if (player.is_playing()) playing(player);
}

void AnimationSystem::remove(AnimationPlayer& player) {
  auto& membership = player.membership_.value;
  if (membership.system != this) return;
  if (membership.listed) std::erase(playing_, &player);
  membership = {};
}

void AnimationSystem::playing(AnimationPlayer& player) {
  auto& membership = player.membership_.value;
  if (membership.listed) return;
  membership.listed = true;
  const auto place = std::upper_bound(playing_.begin(), playing_.end(), membership.order,
                                      [](std::uint64_t order, const AnimationPlayer* p) {
                                        return order < p->membership_.value.order;
                                      });
  playing_.insert(place, &player);
}

}  // namespace kb
