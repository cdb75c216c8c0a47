// game/hazards: turrets, their projectiles, traps and fire, and the knock-out of turrets.
#pragma once

#include "game/ball/ball_motion.hpp"

namespace kb {

// Tags that the hazards react to, besides the ball's own. Compared exactly.
inline constexpr const char* kGroundTag = "Yer";
inline constexpr const char* kBulletTag = "Bullet";
inline constexpr const char* kPowerWaveTag = "GüçDalgası";

}  // namespace kb
