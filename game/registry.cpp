#include "game/registry.hpp"

#include "game/camera/follow.hpp"
#include "game/progress/save_system.hpp"

namespace kb {

void register_game_classes(Registry& r) {
  // camera
  r.add<Follow>("Follow");
  r.add<LookAt>("LookAt");
  // progress
  r.add<SaveSystem>("SaveSystem");
}

}  // namespace kb
