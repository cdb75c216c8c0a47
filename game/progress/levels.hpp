// game/progress: the menu, the levels it enters, their locks and the saved progress.
#pragma once

#include <cstddef>
#include <deque>

#include "platform/assets/levels.hpp"

namespace kb {

// One value per level of the content's LevelPlan, indexed by the level number; the slots below
// the first numbered level of a family stay unused. A deque, so that every flag has an address
// to reflect.
template <class T>
using PerLevel = std::deque<T>;

template <class T>
PerLevel<T> per_level(const LevelPlan& plan, const T& value = T{}) {
  return PerLevel<T>(static_cast<std::size_t>(plan.count) + 1, value);
}

// Level n's slot in a PerLevel: level numbers are ints, as the scene and the save file write them.
constexpr std::size_t slot(int n) {
  return static_cast<std::size_t>(n);
}

}  // namespace kb
