#include "game/registry.hpp"

#include "game/camera/follow.hpp"

namespace kb {

void register_game_classes(Registry& r) {
  // camera
  r.add<Follow>("Follow");
  r.add<LookAt>("LookAt");
}

}  // namespace kb
