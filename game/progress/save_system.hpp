#pragma once

#include "game/progress/levels.hpp"
#include "platform/script/reflect.hpp"
#include "platform/script/script.hpp"

namespace kb {

// Ties the level lock objects of the level map to the stored progress: opens the levels up to
// it at start, and stores the number of each level whose lock it then finds open.
class SaveSystem : public Script {
 public:
  GameObject* level10ballLock = nullptr;
  PerLevel<GameObject*> level{};        // level2 ... level24: the lock objects
  PerLevel<bool> control = all_true();  // control2 ... control24: opening not yet recorded
  int m = 0;

  void start() override;
  void update() override;

  static void reflect(ClassBuilder<SaveSystem>& r);

 private:
  static constexpr PerLevel<bool> all_true() {
    PerLevel<bool> flags{};
    flags.fill(true);
    return flags;
  }
};

}  // namespace kb
