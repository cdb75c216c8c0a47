#include "game/progress/level_locks.hpp"

#include <string>

#include "game/outcome/scene_refs.hpp"
#include "game/progress/save_keys.hpp"
#include "platform/store/store.hpp"

namespace kb {

namespace {

constexpr int kFirstLocked = 2;  // level 1 has no lock
// The skin lock opens at start for a stored 10, and during play with level 11.
constexpr int kSkinLockAtStart = 10;
constexpr int kSkinLockInPlay = 11;

}  // namespace

void LevelLocks::reflect(ClassBuilder<LevelLocks>& r, const LevelPlan& plan) {
  r.field("level10ballLock", &LevelLocks::skin_lock);
  for (int n = kFirstLocked; n <= plan.count; ++n)
    r.field("level" + std::to_string(n), &LevelLocks::locks, slot(n));
  for (int n = kFirstLocked; n <= plan.count; ++n)
    r.field("control" + std::to_string(n), &LevelLocks::unrecorded, slot(n));
  r.field("m", &LevelLocks::opened);
}

void LevelLocks::start() {
  opened = scene().service<Store>().read_int(kSaveData);
  if (opened < kFirstLocked || opened > plan_.count) return;
  for (int n = kFirstLocked; n <= opened; ++n) set_active(locks[slot(n)], false);
  if (opened == kSkinLockAtStart) set_active(skin_lock, false);
}

void LevelLocks::update() {
  for (int n = kFirstLocked; n <= plan_.count; ++n) {
    // A lock the scene left empty never opens: an empty reference is not an opened level.
    if (!locks[slot(n)] || locks[slot(n)]->active_in_scene() || !unrecorded[slot(n)]) continue;
    opened = n;
    if (n == kSkinLockInPlay) set_active(skin_lock, false);
    scene().service<Store>().write_int(kSaveData, n);
    unrecorded[slot(n)] = false;
  }
}

}  // namespace kb
