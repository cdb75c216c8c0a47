// game: the game's scripts, one folder per subsystem, and the registry of their classes.
#pragma once

#include "platform/assets/levels.hpp"
#include "platform/script/reflect.hpp"

namespace kb {

// Every component class that content files may name, in one explicit list. The menu's and the
// saved progress's scripts have fields for each level of the plan.
void register_game_classes(Registry& registry, const LevelPlan& levels);

}  // namespace kb
