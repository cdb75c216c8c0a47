// The focus: the button that keys and pads act on, and its ring.
#pragma once

#include <optional>
#include <vector>

#include "app/controls/controls.hpp"

namespace kb {

// The button that keys and pads act on: one of the buttons a player can press on the screen
// now. Until the player moves it, the focus sits on the screen's natural first choice (the
// button that goes on, the highest open level); moved, it stays where it was put for as long
// as that button is there, and passes to the nearest one when it goes from a screen that stays.
class Focus {
 public:
  // The buttons that can be chosen now.
  void update(std::vector<Touchable> choices);
  // One step towards the nearest button in that direction (screen pixels, y down).
  void move(Vec2 direction);
  GameObject* current() const { return current_ ? current_->object : nullptr; }
  std::optional<ScreenRect> rect() const;
  bool empty() const { return choices_.empty(); }
  // The button with this name among the choices, or null.
  GameObject* named(const std::string& name) const;

 private:
  const Touchable* first_choice() const;

  std::vector<Touchable> choices_;
  const Touchable* current_ = nullptr;
  GameObject* kept_ = nullptr;  // what the player moved the focus to
};

}  // namespace kb
