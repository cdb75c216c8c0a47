#pragma once

#include "game/progress/levels.hpp"
#include "platform/script/reflect.hpp"
#include "platform/script/script.hpp"

namespace kb {

// Ties the level lock objects of the level map to the stored progress: opens the levels up to
// it at start, and stores the number of each level whose lock it then finds open (content:
// `SaveSystem`).
class LevelLocks : public Script {
 public:
  GameObject* skin_lock = nullptr;         // the lock of the skin that level 10 opens
  PerLevel<GameObject*> locks{};           // of levels 2 ... 24
  PerLevel<bool> unrecorded = all_true();  // a lock whose opening is not yet stored
  int opened = 0;                          // the highest level stored as open

  void start() override;
  void update() override;

  static void reflect(ClassBuilder<LevelLocks>& r);

 private:
  static constexpr PerLevel<bool> all_true() {
    PerLevel<bool> flags{};
    flags.fill(true);
    return flags;
  }
};

}  // namespace kb
