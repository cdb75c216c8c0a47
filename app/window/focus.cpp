#include "app/window/focus.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace kb {

namespace {

// The buttons that go on, in the order a screen offers them first.
constexpr const char* kFirstChoices[] = {"PauseContinue", "Next", "Retry", "Play"};
constexpr std::string_view kTile = "Tile";  // LevelNTile on the level maps

Vec2 centre(const ScreenRect& r) {
  return {r.x + r.width / 2, r.y + r.height / 2};
}

// The number of a level map's tile ("Level12Tile": 12), or 0.
int tile_level(const GameObject& o) {
  const std::string& n = o.name();
  if (n.rfind("Level", 0) != 0 || !n.ends_with(kTile)) return 0;
  try {
    return std::stoi(n.substr(5, n.size() - 5 - kTile.size()));
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

const Touchable* Focus::first_choice() const {
  for (const char* name : kFirstChoices)
    for (const Touchable& t : choices_)
      if (t.object->name() == name) return &t;
  const Touchable* best = nullptr;
  for (const Touchable& t : choices_)
    if (tile_level(*t.object) > (best ? tile_level(*best->object) : 0)) best = &t;
  if (best) return best;
  // Else reading order: top to bottom, then left to right; "Back" only when alone.
  for (const Touchable& t : choices_)
    if (t.object->name() != "Back" &&
        (!best || std::pair(t.drawn.y, t.drawn.x) < std::pair(best->drawn.y, best->drawn.x)))
      best = &t;
  return best ? best : (choices_.empty() ? nullptr : &choices_.front());
}

void Focus::update(std::vector<Touchable> choices) {
  const std::optional<ScreenRect> was = rect();
  std::vector<Touchable> before = std::exchange(choices_, std::move(choices));
  current_ = nullptr;
  for (const Touchable& t : choices_)
    if (t.object == kept_) current_ = &t;
  // The chosen button went but its screen stayed still (a switch that swapped itself for its
  // other half, a skin's Select once chosen): the nearest button takes the focus. A screen on
  // its way out moves, and the new one starts on its first choice.
  const auto stayed = [&](const Touchable& t) {
    return std::any_of(before.begin(), before.end(), [&](const Touchable& b) {
      return b.object == t.object && (centre(b.drawn) - centre(t.drawn)).length() < 1;
    });
  };
  if (!current_ && kept_ && was && std::any_of(choices_.begin(), choices_.end(), stayed)) {
    float nearest = std::numeric_limits<float>::max();
    for (const Touchable& t : choices_)
      if (const float d = (centre(t.drawn) - centre(*was)).length(); d < nearest) {
        nearest = d;
        current_ = &t;
      }
    kept_ = current_->object;
  }
  if (!current_) {
    kept_ = nullptr;
    current_ = first_choice();
  }
}

void Focus::move(Vec2 d) {
  if (!current_) return;
  const Vec2 from = centre(current_->drawn);
  const Touchable* best = nullptr;
  float best_score = std::numeric_limits<float>::max();
  for (const Touchable& t : choices_) {
    const Vec2 v = centre(t.drawn) - from;
    const float along = v.x * d.x + v.y * d.y;
    if (&t == current_ || along <= 1) continue;
    // Straight ahead counts more than off to the side.
    const float score = along + 2 * std::abs(v.x * d.y - v.y * d.x);
    if (score < best_score) {
      best_score = score;
      best = &t;
    }
  }
  if (!best) return;
  current_ = best;
  kept_ = best->object;
}

std::optional<ScreenRect> Focus::rect() const {
  if (!current_) return std::nullopt;
  return current_->drawn;
}

GameObject* Focus::named(const std::string& name) const {
  for (const Touchable& t : choices_)
    if (t.object->name() == name) return t.object;
  return nullptr;
}

}  // namespace kb
