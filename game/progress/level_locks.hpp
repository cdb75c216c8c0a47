// The level map's locks, tied to the saved progress.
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
  explicit LevelLocks(const LevelPlan& plan = {})
      : locks(per_level<GameObject*>(plan)), unrecorded(per_level(plan, true)), plan_(plan) {}

  GameObject* skin_lock = nullptr;  // the lock of the skin that level 10 opens
  PerLevel<GameObject*> locks;      // of levels 2 ... N
  PerLevel<bool> unrecorded;        // a lock whose opening is not yet stored
  int opened = 0;                   // the highest level stored as open

  void start() override;
  void update() override;

  static void reflect(ClassBuilder<LevelLocks>& r, const LevelPlan& plan);

 private:
  LevelPlan plan_;
};

}  // namespace kb
