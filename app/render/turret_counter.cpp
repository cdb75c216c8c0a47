/*
 * Reads the turret count from the first active level whose controls show and that lists a turret,
 * and places the counter's box.
 */
#include "app/render/turret_counter.hpp"

#include "game/outcome/level_complete.hpp"

namespace kb {

std::optional<TurretTally> turret_tally(const Scene& scene) {
  for (const GameObject* o : scene.active_objects_with<LevelCompletion>()) {
    const LevelCompletion* level = o->get<LevelCompletion>();
    if (!level || !level->controls || !level->controls->active_in_scene()) continue;
    TurretTally tally;
    for (const GameObject* turret : level->guns) {
      if (!turret) continue;
      ++tally.total;
      // Inactive turrets stay in the total: three listed with one inactive gives 2 left of 3. Null
      // entries count in neither.
      tally.left += turret->active_in_scene() ? 1 : 0;
    }
    if (tally.total > 0) return tally;
  }
  return std::nullopt;
}

ScreenRect turret_counter_rect(const Screen& screen) {
  const ScreenRect safe = screen.safe();
  const float s = screen.scale();
  // Above the level's hint line, which comes 75 reference pixels from the top.
  const float w = 220 * s, h = 56 * s, margin = 16 * s;
  return {safe.x + safe.width - w - margin, safe.y + margin, w, h};
}

}  // namespace kb
