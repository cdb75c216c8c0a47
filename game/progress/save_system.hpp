#pragma once

#include "game/progress/levels.hpp"
#include "platform/script/reflect.hpp"
#include "platform/script/script.hpp"

namespace kb {

// Ties the level lock objects of the level map to the stored progress: opens the levels up to
// it at start, and stores the number of each level whose lock it then finds open.
class SaveSystem : public Script {
 public:
  explicit SaveSystem(const LevelPlan& plan = {})
      : level(per_level<GameObject*>(plan)), control(per_level(plan, true)), plan_(plan) {}

  GameObject* level10ballLock = nullptr;
  PerLevel<GameObject*> level;  // level2 ... levelN: the lock objects
  PerLevel<bool> control;       // control2 ... controlN: opening not yet recorded
  int m = 0;

  void start() override;
  void update() override;

  static void reflect(ClassBuilder<SaveSystem>& r, const LevelPlan& plan);

 private:
  LevelPlan plan_;
};

}  // namespace kb
