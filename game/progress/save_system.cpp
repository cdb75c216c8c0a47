#include "game/progress/save_system.hpp"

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

void SaveSystem::reflect(ClassBuilder<SaveSystem>& r, const LevelPlan& plan) {
  r.field("level10ballLock", &SaveSystem::level10ballLock);
  for (int n = kFirstLocked; n <= plan.count; ++n)
    r.field("level" + std::to_string(n), &SaveSystem::level, slot(n));
  for (int n = kFirstLocked; n <= plan.count; ++n)
    r.field("control" + std::to_string(n), &SaveSystem::control, slot(n));
  r.field("m", &SaveSystem::m);
}

void SaveSystem::start() {
  m = scene().service<Store>().read_int(kSaveData);
  if (m < kFirstLocked || m > plan_.count) return;
  for (int n = kFirstLocked; n <= m; ++n) set_active(level[slot(n)], false);
  if (m == kSkinLockAtStart) set_active(level10ballLock, false);
}

void SaveSystem::update() {
  for (int n = kFirstLocked; n <= plan_.count; ++n) {
    // A lock the scene left empty never opens: an empty reference is not an opened level.
    if (!level[slot(n)] || level[slot(n)]->active_in_scene() || !control[slot(n)]) continue;
    m = n;
    if (n == kSkinLockInPlay) set_active(level10ballLock, false);
    scene().service<Store>().write_int(kSaveData, n);
    control[slot(n)] = false;
  }
}

}  // namespace kb
