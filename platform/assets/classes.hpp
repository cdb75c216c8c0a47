#pragma once

#include "platform/script/reflect.hpp"

namespace kb {

// The engine's own component classes (bodies, colliders, players, UI), by their content names.
void register_platform_classes(Registry& registry);

}  // namespace kb
