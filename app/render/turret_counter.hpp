// The HUD's turret counter: how many of the level's turrets still stand, and where it shows.
#pragma once

#include <optional>

#include "platform/scene/scene.hpp"
#include "platform/ui/ui.hpp"

namespace kb {

// How many of the level's turrets stand, of how many it has: read from the level in play
// (its completion's list of turrets) while its on-screen controls show. Reading it changes
// nothing in the game.
struct TurretTally {
  int left = 0;
  int total = 0;
  bool operator==(const TurretTally&) const = default;
};
std::optional<TurretTally> turret_tally(const Scene& scene);

// Where the HUD shows the tally: at the top right of the safe area, clear of the level's name.
ScreenRect turret_counter_rect(const Screen& screen);

}  // namespace kb
