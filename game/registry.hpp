#pragma once

#include "platform/script/reflect.hpp"

namespace kb {

// Every component class that content files may name, in one explicit list.
void register_game_classes(Registry& registry);

}  // namespace kb
