#pragma once

#include <array>

namespace kb {

// The game's 24 levels: 1 to 20 form the first season, 21 to 24 the second.
inline constexpr int kLevelCount = 24;

// One value per level, indexed by the level number; the slots below the first numbered level
// of a family stay unused.
template <class T>
using PerLevel = std::array<T, kLevelCount + 1>;

}  // namespace kb
