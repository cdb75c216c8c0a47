#pragma once

#include <array>
#include <cstddef>

namespace kb {

// The game's 24 levels: 1 to 20 form the first season, 21 to 24 the second.
inline constexpr int kLevelCount = 24;

// One value per level, indexed by the level number; the slots below the first numbered level
// of a family stay unused.
template <class T>
using PerLevel = std::array<T, kLevelCount + 1>;

// Level n's slot in a PerLevel: level numbers are ints, as the scene and the save file write them.
constexpr std::size_t slot(int n) {
  return static_cast<std::size_t>(n);
}

}  // namespace kb
